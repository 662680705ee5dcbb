// A game kept as a replay: the seed and the frames of the player's presses (and story skips) that
// play it again frame for frame, what it ended with, and the content it was played with. The
// text the game writes, --watch plays and tornelle-replay reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/content_identity.h"

struct CReplayRecord {
    std::uint64_t seed = 0;
    std::vector<int> presses;  // the frames (from 1) in which the left button goes down, rising
    std::vector<int> skips;    // the frames before which the player skipped the story, rising
    int frames = 0;            // how many frames the replay runs
    // What the game ended with; unset (-1, "") in a replay written by hand.
    std::int32_t score = -1;
    std::int32_t stage = -1;  // the stage reached, 1 to 10
    std::string result;       // "won" (all ten stages cleared) or "lost"
    std::string date;         // when it was played, "YYYY-MM-DDThh:mm:ssZ"
    CContentIdentity content;
    // A practice game ("mode practice") starts at stage `start` (1 to 10) with full life and
    // score 0, straight at its start picture; a game ("mode normal", or no mode) at stage 1 after
    // the title and the story.
    bool practice = false;
    std::int32_t start = 1;
    // The day's game (its seed the day's): kept as daily.replay too. Not written in the text:
    // the seed says it.
    bool daily = false;

    // The left button in a frame: kMouseLeft in a press's frame, else none.
    int ButtonsAt(int frame) const;
    // Whether the story is skipped before this frame runs.
    bool SkipsBefore(int frame) const;
};

// The largest replay file read, in bytes: a very long game's presses take a few kilobytes.
constexpr std::size_t kMaxReplayBytes = std::size_t{1} << 20;
// The largest frame number a replay holds: two hours of play at 60 frames a second (a won game
// takes about 2 200 frames, a very slow one some tens of thousands).
constexpr int kMaxReplayFrames = 432000;
// A game ends within this many frames of its last press or skip (the longest, a last stop that
// cooks the tenth dish, settles on the all-clear screen some 250 frames later; without presses a
// game waits for ever): a replay asking for more frames is refused.
constexpr int kFramesPastLastPress = 3600;

// The replay as text: "key value" lines, the presses and skips comma-separated.
std::string FormatReplay(const CReplayRecord& record);
// Reads a replay's text: seed and frames are needed, the rest optional; "#" lines and unknown
// keys are skipped (for replays of later versions). Frames past kFramesPastLastPress after the
// last press or skip are refused. Returns "" with record filled, or what is wrong, naming the
// line.
std::string ParseReplay(const std::string& text, CReplayRecord& record);
// Reads a replay file (at most kMaxReplayBytes). Returns "" or why not ("it cannot be read
// (...)", "line 3: ...").
std::string ReadReplayFile(const std::string& path, CReplayRecord& record);
// Keeps a finished game's replay in folder (made, private, when missing): as last.replay, and
// as best.replay when its score is higher than the one kept there (or that cannot be read); a
// practice game's as practice.replay only; the day's game's as daily.replay besides.
// Each file is replaced whole or not at all. Returns "" or why a file could not be written.
std::string KeepReplay(const std::string& folder, const CReplayRecord& record);
