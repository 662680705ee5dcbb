// The refresh loop that the browser's animation frames drive: how many game frames each refresh
// runs on displays of several rates (the page declares none), after a stall, and after the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/refresh_loop.h"

namespace {

// Runs a loop for a number of refreshes at a steady rate from t0 and gives the frames each ran.
std::vector<int> FramesPerRefresh(CRefreshLoop& loop, double hz, int refreshes, double t0 = 100.0) {
    std::vector<int> counts;
    for (int i = 0; i < refreshes; ++i) {
        int ran = 0;
        loop.Refresh(t0 + i / hz, [&ran] {
            ++ran;
            return true;
        });
        counts.push_back(ran);
    }
    return counts;
}

TEST(RefreshLoopTest, SixtyGameFramesASecondWhateverTheRefreshRate) {
    const struct {
        double hz;
        double framesPerSecond;  // the game's rate on that display
        bool onePerRefresh;      // after the first measured second
    } cases[] = {
        {60.0, 60.0, true},   {60000.0 / 1001.0, 60000.0 / 1001.0, true},
        {75.0, 60.0, false},  {120.0, 60.0, false},
        {144.0, 60.0, false}, {50.0, 60.0, false},
    };
    for (const auto& c : cases) {
        CRefreshLoop loop;
        const int seconds = 20;
        const std::vector<int> counts = FramesPerRefresh(loop, c.hz, static_cast<int>(c.hz * seconds));
        EXPECT_NEAR(static_cast<double>(loop.FramesRun()) / seconds, c.framesPerSecond, 0.2) << c.hz << " Hz";
        EXPECT_LE(*std::max_element(counts.begin(), counts.end()), c.hz < 60.0 ? 2 : 1) << c.hz << " Hz";
        if (c.onePerRefresh) {
            EXPECT_TRUE(
                std::all_of(counts.begin() + static_cast<long>(c.hz), counts.end(), [](int n) { return n == 1; }))
                << c.hz << " Hz";
        }
    }
}

TEST(RefreshLoopTest, AfterAStallOrARestartTheScheduleStartsAgain) {
    // A hidden tab gets no animation frames; when it shows again, the ten seconds it missed are
    // not run in a burst, and the refreshes after the first go one to one again. A restart (the
    // game held until the player starts it) runs one frame.
    CRefreshLoop loop;
    FramesPerRefresh(loop, 60.0, 120);
    const std::vector<int> back = FramesPerRefresh(loop, 60.0, 60, 110.0);
    EXPECT_LE(back.front(), 4);  // at most four catch-up frames in one refresh
    EXPECT_TRUE(std::all_of(back.begin() + 1, back.end(), [](int n) { return n == 1; }));
    loop.Restart();
    EXPECT_EQ(FramesPerRefresh(loop, 60.0, 1, 111.0), std::vector<int>{1});
}

TEST(RefreshLoopTest, AStepThatEndsTheGameEndsTheLoop) {
    CRefreshLoop loop;
    int steps = 0;
    const auto endsAtThird = [&steps] { return ++steps < 3; };
    bool running = true;
    for (int i = 0; i < 10; ++i) running = loop.Refresh(100.0 + i / 60.0, endsAtThird) && running;
    EXPECT_FALSE(running);
    EXPECT_TRUE(loop.Ended());
    EXPECT_EQ(steps, 3) << "no step runs after the one that ended the game";
    EXPECT_EQ(loop.FramesRun(), 2);
}

}  // namespace
