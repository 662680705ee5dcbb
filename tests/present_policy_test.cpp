// The present policy against simulated displays over simulated minutes: game frames a second,
// frames shown twice or never, and the longest wait for a new frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "bench/present_simulation.h"

namespace {

constexpr double kMinutes = 3.0;

const CSimulatedDisplay& Display(const char* name) {
    for (int i = 0; i < kSimulatedDisplayCount; ++i)
        if (std::strcmp(kSimulatedDisplays[i].name, name) == 0) return kSimulatedDisplays[i];
    ADD_FAILURE() << "no display " << name;
    return kSimulatedDisplays[0];
}

TEST(PresentPolicyTest, DisplaysNearSixtyHertzGetOneFramePerRefresh) {
    for (const char* name : {"59.94hz", "60hz"}) {
        const CSimulatedDisplay& display = Display(name);
        const CPacingFigures figures = SimulatePacing(display, kMinutes * 60.0, 1);
        EXPECT_TRUE(figures.lockedAtEnd) << name;
        EXPECT_EQ(figures.framesShownTwice, 0) << name;
        EXPECT_EQ(figures.framesNeverShown, 0) << name;
        // The game runs at the display's rate: one frame per refresh.
        EXPECT_EQ(figures.gameFrames, figures.refreshes) << name;
        EXPECT_NEAR(figures.gameFramesPerSecond, display.hz, display.hz * 0.0002) << name;
        EXPECT_LT(figures.worstGapMs, 1000.0 / display.hz + 0.01) << name;
    }
}

TEST(PresentPolicyTest, OtherDisplaysGetSixtyFramesASecondOnAverage) {
    struct CCase {
        const char* name;
        double worstGapMs;  // the longest wait for a new frame that the display allows
    } const cases[] = {
        {"75hz", 2 * 1000.0 / 75},   {"120hz", 2 * 1000.0 / 120}, {"144hz", 3 * 1000.0 / 144},
        {"165hz", 3 * 1000.0 / 165}, {"240hz", 4 * 1000.0 / 240},
    };
    for (const CCase& c : cases) {
        const CPacingFigures figures = SimulatePacing(Display(c.name), kMinutes * 60.0, 2);
        EXPECT_FALSE(figures.lockedAtEnd) << c.name;
        EXPECT_NEAR(figures.gameFramesPerSecond, 60.0, 60.0 * 0.0002) << c.name;
        // Faster than the game: every frame reaches the screen, none waits longer than needed.
        EXPECT_EQ(figures.framesNeverShown, 0) << c.name;
        EXPECT_LT(figures.worstGapMs, c.worstGapMs + 0.01) << c.name;
        // Each refresh shows a frame: some frames stay for a second refresh, as many as the
        // display's extra refreshes.
        EXPECT_NEAR(static_cast<double>(figures.framesShownTwice),
                    std::fmin(static_cast<double>(figures.refreshes - figures.gameFrames),
                              static_cast<double>(figures.gameFrames)),
                    2.0)
            << c.name;
    }
}

TEST(PresentPolicyTest, JitteryAndVariableDisplaysKeepTheGameRate) {
    struct CCase {
        const char* name;
        double worstGapMs;
    } const cases[] = {
        {"jittery_60hz", 3.5 * 1000.0 / 60},     // two missed refreshes in a row, and the jitter
        {"variable_48_144hz", 4 * 1000.0 / 60},  // a long refresh after a frame fell due
    };
    for (const CCase& c : cases) {
        const CPacingFigures figures = SimulatePacing(Display(c.name), kMinutes * 60.0, 3);
        EXPECT_NEAR(figures.gameFramesPerSecond, 60.0, 60.0 * 0.0002) << c.name;
        // A missed or long refresh hides a frame now and then, no more.
        EXPECT_LT(figures.framesNeverShown, figures.refreshes / 50) << c.name;
        EXPECT_LT(figures.worstGapMs, c.worstGapMs) << c.name;
    }
    EXPECT_FALSE(SimulatePacing(Display("variable_48_144hz"), 60.0, 4).lockedAtEnd)
        << "a variable refresh is never locked";
}

TEST(PresentPolicyTest, DeclaredRateDecidesUntilRefreshesAreMeasured) {
    CPresentPolicy policy;
    policy.DeclareRefreshRate(60);
    EXPECT_TRUE(policy.Locked());
    // A display that says 60 Hz but refreshes at 75: measured, it is no longer locked.
    double t = 0.0;
    for (int i = 0; i < 100; ++i) policy.FramesDue(t += 1.0 / 75);
    EXPECT_FALSE(policy.Locked());
    EXPECT_NEAR(policy.RefreshPeriod(), 1.0 / 75, 1e-6);
    policy.Reset();
    EXPECT_TRUE(policy.Locked()) << "back to the declared rate";
}

TEST(PresentPolicyTest, StallsRestartTheScheduleInsteadOfRushing) {
    CPresentPolicy policy;
    policy.DeclareRefreshRate(144);
    double t = 0.0;
    for (int i = 0; i < 300; ++i) policy.FramesDue(t += 1.0 / 144);
    // Two seconds without a refresh (the window was hidden): one frame, then the usual pace.
    EXPECT_EQ(policy.FramesDue(t += 2.0), 1);
    int frames = 0;
    for (int i = 0; i < 144; ++i) frames += policy.FramesDue(t += 1.0 / 144);
    EXPECT_NEAR(frames, 60, 1);
    // A short stall within the limit is caught up.
    EXPECT_EQ(policy.FramesDue(t += 3.0 / 60), 3);
    EXPECT_EQ(policy.FramesDue(t), 0) << "time that does not move runs nothing";
}

}  // namespace
