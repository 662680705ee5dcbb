// A playtest session: one bot plays whole games of the real game, one after another, on the
// recording kit (no window, no sound, no file written), and each game's result is noted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"
#include "tools/playtest/playtest_bot.h"

// How one game went.
struct CGameResult {
    bool won = false;
    bool ended = true;     // false: the game was cut off after kMaxGameFrames
    int stageReached = 0;  // 1 to 10: the stage being played when the game ended (10 when won)
    int score = 0;
    int greats = 0, misses = 0, bads = 0, dishes = 0;
    int frames = 0;  // from the title to the game-over or all-clear screen
};

// A game that has not ended after this many frames is cut off (it would be a fault of the game).
constexpr int kMaxGameFrames = 1000000;

// The seed of game `game` (from 0) of skill `skill` in a run seeded with `runSeed`: every game's
// randomness is its own, so a game plays the same whatever was played before it.
std::uint64_t GameSeed(std::uint64_t runSeed, int skill, int game);

class CPlaytestSession {
public:
    // A bot of the given jitter, playing the content in contentFolder (the folder that holds
    // "file" or "file.dat"; "" for the working directory); a game is cut off after maxFrames
    // frames, and so is the way back to the title before it.
    CPlaytestSession(int jitter, const std::string& contentFolder, int maxFrames = kMaxGameFrames);
    CPlaytestSession(const CPlaytestSession&) = delete;
    CPlaytestSession& operator=(const CPlaytestSession&) = delete;

    // Starts the kit and loads the game. False when the game cannot run: what stopped it has
    // been said on standard error, as the game says it.
    bool Start();
    // Plays one whole game, from the title through the story pages and every stage to the
    // game-over or all-clear screen, with the game's and the bot's randomness from seed.
    CGameResult Play(std::uint64_t seed);
    // The kit the games run on, for tests: it keeps no log of draws or sounds.
    const CRecordingKit& RecordingKit() const { return kit; }

private:
    // Runs one frame with the bot's buttons.
    void Step();
    // Runs frames until `done` holds, counting them in `frames`; false when the count reaches
    // the cut-off first.
    bool StepUntil(const std::function<bool()>& done, int& frames);

    CRecordingKit kit;
    CGameRunner runner;
    CPlaytestBot bot;
    int maxFrames;
};
