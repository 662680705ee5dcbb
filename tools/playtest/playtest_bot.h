// A playtest bot: it reads the scene's state as a player sees it (cursor, recipe, used squares)
// and chooses which frames to press the button in, aiming its stops and missing its aim by a
// number of frames that depends on its skill.
#pragma once

#include <cstdint>

#include "game/game_main.h"
#include "kit/kit.h"
#include "kit/random.h"

// A bot's skill: how many frames its press may land from the frame it aims at (either way).
struct CSkill {
    const char* name;
    int jitter;
};
constexpr CSkill kSkills[] = {{"perfect", 0}, {"skilled", 2}, {"casual", 4}};
constexpr int kSkillCount = 3;

// What a stop on a square is worth to the bot: a collected ingredient or a cooked dish is good,
// a Miss bad and a Bad (a used square, which costs twice the life) worse.
constexpr int kStopGood = 1;
constexpr int kStopMiss = -1;
constexpr int kStopBad = -2;

// The worth of a stop on square `square` of the stage as it is now.
int StopWorth(const CGameMain::CStage& stage, std::int32_t square);

// The square under the cursor after the cursor's step of the frame `ahead` frames from now
// (1: the frame about to run), while Spinning goes on, from the cursor and frameCount the last
// frame left: the cursor steps in frames that run with an even frameCount.
std::int32_t CursorAhead(std::int32_t cursor, std::int32_t frameCount, int ahead);

class CPlaytestBot {
public:
    explicit CPlaytestBot(int jitter) : jitter(jitter) {}

    // Starts a new game's randomness.
    void Seed(std::uint64_t seed) { random.Seed(seed); }
    // The mouse buttons to hold in the frame about to run, given the scene as the last frame
    // left it: a click for the title, each story page, each start prompt and the restart after
    // a game, every second frame; in Spinning, the press frame chosen for the next stop.
    int ButtonsFor(const CGameMain& game);

    // Chooses how many frames ahead (1: the frame about to run) to press for the next stop, the
    // button being free to go down from frame `soonest` on: among the 56 frames (one lap of the
    // cursor) from `soonest` + jitter on, so that no miss of the aim falls sooner, the frame whose
    // press is worth most averaged over the stop's delay of 1 to 5 frames; among equals, the one
    // whose neighbours within the bot's jitter are worth most (so it aims at the middle of a run),
    // then the earliest.
    int AimAhead(const CGameMain& game, int soonest) const;

private:
    int jitter;
    CRandom random;
    bool pressedLast = false;  // the button was held in the last frame; it must come up first
    int pressIn = -1;          // frames until the planned press (0: this frame); -1 none planned
};
