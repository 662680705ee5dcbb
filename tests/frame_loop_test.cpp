// The entry and frame loop through the recording kit, and the real program's refusal to start
// without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace {

// Runs frames of bare input polling and returns leftButtonFrames after each.
std::vector<int> CountPresses(CRecordingKit& kit, int frames) {
    leftButtonFrames = 0;
    std::vector<int> seen;
    for (int i = 0; i < frames; ++i) {
        UpdateLeftButton(kit);
        seen.push_back(leftButtonFrames);
        kit.Present();
    }
    return seen;
}

TEST(FrameLoopTest, LeftButtonCountsHeldFrames) {
    CRecordingKit kit;
    kit.HoldMouse(2, 6);               // held five frames
    kit.PressMouseAt(8);               // a one-frame click
    kit.HoldMouse(9, 9, kMouseRight);  // other buttons do not count
    EXPECT_EQ(CountPresses(kit, 10), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 0, 0}));
}

TEST(FrameLoopTest, RunsUntilTheWindowClosesThenShutsDown) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    test::CWorkingDir cwd(dir.path);
    CRecordingKit kit;
    kit.closeAfterFrames = 3;
    // What an earlier game in this process left in the scene's variables is set back at the start.
    leftButtonFrames = 7;
    stopCountdown = 3;
    storyPage = 5;
    drawCounter = 900;
    curtainBottom = 480.0f;
    curtainSpeed = 0.0f;
    EXPECT_EQ(RunGame(kit), 0);
    EXPECT_EQ(kit.presentedFrames, 3);
    EXPECT_EQ(drawCounter, 3) << "three title frames drawn";
    EXPECT_EQ(leftButtonFrames, 0);
    EXPECT_EQ(stopCountdown, -1);
    EXPECT_EQ(storyPage, 0);
    EXPECT_EQ(curtainBottom, 0.0f);
    EXPECT_EQ(curtainSpeed, 8.0f);
    EXPECT_TRUE(kit.shutDown);
    EXPECT_EQ(kit.title, "Tornelle");
    EXPECT_TRUE(kit.windowed);
    // Every frame starts by clearing to mid grey.
    ASSERT_FALSE(kit.lastPresented.empty());
    EXPECT_EQ(kit.lastPresented.front().kind, CDrawCall::Kind::Clear);
    EXPECT_EQ(kit.lastPresented.front().colour, CKit::Colour(128, 128, 128));
}

TEST(FrameLoopTest, StartFailureReturnsMinusOneAtOnce) {
    CRecordingKit kit;
    kit.failStart = true;
    EXPECT_EQ(RunGame(kit), -1);
    EXPECT_EQ(kit.presentedFrames, 0);
    EXPECT_FALSE(kit.shutDown);
}

TEST(FrameLoopTest, ProgramRefusesToStartWithoutADisplay) {
    std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + TORNELLE_BINARY + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255) << output;  // -1
    EXPECT_NE(output.find("tornelle:"), std::string::npos) << output;
}

}  // namespace
