// Verifying a submitted game: its replay played again with the game's own frame step on the
// recording kit, against the content the server was started with, and its outcome measured.
#pragma once

#include <cstdint>
#include <string>

#include "shell/content_identity.h"
#include "shell/replay_file.h"

// What a replay played to, as the server measured it.
struct CRunOutcome {
    std::int32_t score = 0;
    std::int32_t stage = 0;  // the stage reached, 1 to 10
    bool won = false;
    int frames = 0;  // the frame the game's end first showed in
    std::int32_t greats = 0, misses = 0, bads = 0;
};

class CVerifier {
public:
    // contentFolder holds file/ or file.dat, as the game's --data DIR.
    explicit CVerifier(std::string contentFolder, int maxFrames = kMaxReplayFrames);

    // The content's identity (hashes of the stage table and the script); empty hashes when it
    // cannot be read.
    const CContentIdentity& Content() const { return content; }
    // Plays the replay on a recording kit of this thread's own. Returns "" with outcome filled,
    // or why it is refused: other content, a practice game, more frames than allowed, a game
    // that does not end within its frames, a claimed score, stage or result that differs from
    // what it plays to. Safe to call from several threads at once.
    std::string Verify(const CReplayRecord& replay, CRunOutcome& outcome) const;

private:
    std::string folder;
    int maxFrames;
    CContentIdentity content;
};
