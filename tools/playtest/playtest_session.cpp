// A playtest session's games: the bot's presses go in through the kit's mouse as a player's do,
// and the scene counts what the stops came to.
#include "tools/playtest/playtest_session.h"

#include <algorithm>
#include <vector>

#include "game/game_main.h"
#include "kit/files.h"

namespace {
// SplitMix64's finaliser: spreads nearby numbers over the whole 64-bit range.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}
}  // namespace

std::uint64_t GameSeed(std::uint64_t runSeed, int skill, int game) {
    return Mix(Mix(runSeed) ^ (static_cast<std::uint64_t>(skill) << 32 | static_cast<std::uint32_t>(game)));
}

CPlaytestSession::CPlaytestSession(int jitter, const std::string& contentFolder, int maxFrames)
    : runner(kit), bot(jitter), maxFrames(maxFrames) {
    // Nothing reads the kit's logs: thousands of games must not grow them.
    kit.recordDraws = false;
    kit.recordSounds = false;
    kit.echoMessageBoxes = true;
    if (!contentFolder.empty()) kit.Files().SetContentRoot(contentFolder);
    runner.KeepScoresInMemory();
}

bool CPlaytestSession::Start() { return runner.Start() == 0; }

void CPlaytestSession::Step() {
    kit.OverrideMouse(bot.ButtonsFor(*runner.Game()));
    runner.Step();
}

bool CPlaytestSession::StepUntil(const std::function<bool()>& done, int& frames) {
    while (!done()) {
        if (frames == maxFrames) return false;
        Step();
        ++frames;
    }
    return true;
}

CGameResult CPlaytestSession::Play(std::uint64_t seed) {
    const CGameMain& game = *runner.Game();
    CGameResult result;
    // Back to the title: the first game's stage set-up, or the last game's restart.
    int toTitle = 0;
    result.ended = StepUntil([&game] { return game.state == Title; }, toTitle);
    if (!result.ended) return result;
    kit.SeedRandom(seed);
    bot.Seed(Mix(seed));

    result.ended = StepUntil([&game] { return game.state == GameOver || game.state == AllClear; }, result.frames);
    // What the scene counted of the game's stops.
    result.greats = game.stops.greats;
    result.misses = game.stops.misses;
    result.bads = game.stops.bads;
    result.dishes = game.stops.dishes;
    result.won = game.state == AllClear;
    result.stageReached = std::min(game.stageIndex + 1, kStages);
    result.score = game.score;
    return result;
}
