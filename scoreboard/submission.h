// A submitted run's request body read: {"name": ..., "replay": ...}, the name checked and the
// replay read by the game's own reader, before any verification.
#pragma once

#include <string>

#include "shell/replay_file.h"

struct CSubmission {
    std::string name;        // NFC-normalised
    std::string replayText;  // as sent
    CReplayRecord replay;
};

// Reads a POST /api/runs body. Returns 0 with submission filled, or the HTTP status to answer
// (400 for what cannot be read or a refused name, 413 for a replay over kMaxReplayText) with why.
int ReadSubmission(const std::string& body, CSubmission& submission, std::string& why);
