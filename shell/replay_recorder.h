// Recording each game of a run as a replay: from its start (the run's, or the scene's new game
// after the last one ended, with a new seed) to the frame its end has settled on (the game-over
// or all-clear screen waiting for a press), with the player's presses and story skips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/replay_file.h"

class CGameMain;
class CHostKit;

// Now, as "YYYY-MM-DDThh:mm:ssZ" (UTC): the date of a kept game.
std::string DateNow();

class CReplayRecorder {
public:
    // seedSource gives each new game's seed after the first; keep is given each finished game.
    CReplayRecorder(std::function<std::uint64_t()> seedSource, std::function<void(const CReplayRecord&)> keep)
        : seedSource(std::move(seedSource)), keep(std::move(keep)) {}

    // Starts the run's first game: gives the kit a seed from the source and begins its record,
    // played with the content the kit reads.
    void BeginRun(CHostKit& kit);
    // A practice game at stage (1 to 10) starts after the run's frame `frame`: the game in
    // progress (on the title) is dropped, the kit gets a new seed and the practice game's record
    // begins.
    void BeginPractice(CHostKit& kit, int frame, int stage);
    // The day's game, seeded with seed, starts after the run's frame `frame` (from the title):
    // the game in progress on the title is dropped and the day's game's record begins.
    void BeginDaily(CHostKit& kit, int frame, std::uint64_t seed);
    // The player skipped the story before the run's frame `frame` ran.
    void NoteSkip(int frame);
    // After the run's frame `frame` (the scene's state before it was stateBefore): notes a new
    // press, keeps the game once its end has settled, and when the scene has just started a new
    // game (or a press on the title a practice game) gives the kit a new seed from the source and
    // begins that game's record.
    void AfterFrame(int frame, int stateBefore, const CGameMain& game, CHostKit& kit);
    // The run ends: a game that ended but had not settled yet is kept as far as it went.
    void Finish(const CGameMain& game);

    // Whether the state is one a game ends in (game over, all clear).
    static bool IsEnd(int state);
    // Whether a game in this state has settled: its end is on screen and waits for a press.
    static bool HasSettled(const CGameMain& game);
    // Sets what the game ended with in record: score, stage reached and result.
    static void SetOutcome(const CGameMain& game, CReplayRecord& record);

private:
    // Gives the kit a seed from the source and starts the record of a game whose first frame is
    // the run's frame after `frame`.
    void BeginGame(CHostKit& kit, CContentIdentity content, int frame);
    void Keep(const CGameMain& game, int frames);

    std::function<std::uint64_t()> seedSource;
    std::function<void(const CReplayRecord&)> keep;
    CReplayRecord record;
    int firstFrame = 0;  // the run's frame before the game's first
    int lastFrame = 0;   // the run's last frame seen
    bool kept = false;   // this game's replay has been kept
};
