// Playtest benchmark: whole games played by the playtest's bots on the shipped content, in one
// thread, printing the games played per second (the tool needs at least 20) and the frames per
// second of the real frame step behind them.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "tools/playtest/playtest.h"

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    bench::CContentDir content;
    double seconds = 0.0;
    long long frames = 0;
    int played = 0;
    for (int skill = 0; skill < kSkillCount; ++skill) {
        CPlaytestSummary summary(kSkills[skill].name);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = PlaySkill(skill, content.path, 1, games, summary,
                                  [&](int, std::uint64_t, const CGameResult& r) { frames += r.frames; });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) return 1;
        played += summary.Games();
    }
    std::printf("playtest_games_per_second: %.1f games/s\n", played / seconds);
    std::printf("playtest_frames_per_second: %.0f frames/s\n", static_cast<double>(frames) / seconds);
    return 0;
}
