// The program itself in a real window on an X server (Xvfb, with evilwm where full screen needs
// it), as a player runs it: the settings it keeps after quitting in full screen, and what a
// paused game costs. Skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/settings_file.h"
#include "test_support.h"
#include "xvfb_support.h"

namespace {

using test::CGameProcess;

class XvfbProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::Installed("Xvfb") || !test::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(server.Start());
    }

    test::CXServer server;
    CGameProcess game;
};

TEST_F(XvfbProgramTest, QuittingInFullScreenKeepsTheWindowsSize) {
    if (!server.HasWindowManager()) GTEST_SKIP() << "evilwm is not installed";
    ASSERT_TRUE(game.Start("scale=2\n"));
    const std::string window = game.Window();
    ASSERT_FALSE(window.empty()) << game.Stderr();
    ASSERT_TRUE(game.WindowBecomes(window, "1280x960")) << game.lastSize;
    test::XDoTool("key --window " + window + " F11");
    ASSERT_TRUE(game.WindowBecomes(window, "1920x1080")) << game.lastSize;
    test::XDoTool("key --window " + window + " ctrl+q");
    ASSERT_EQ(game.Ended(10.0), 0) << game.Stderr();
    CPlayerSettings kept;
    std::vector<std::string> warnings;
    LoadSettingsFile(game.SettingsFile(), kept, warnings);
    EXPECT_TRUE(kept.fullScreen);
    EXPECT_EQ(kept.scale, 2) << test::ReadFile(game.SettingsFile());
}

TEST_F(XvfbProgramTest, PausedGameWaitsWithoutUsingTheProcessor) {
    // The paused game presents nothing until its window needs it; the bound is generous (a
    // playing game takes well over half a core here), so that a loaded machine does not fail it.
    ASSERT_TRUE(game.Start(""));
    const std::string window = game.Window();
    ASSERT_FALSE(window.empty()) << game.Stderr();
    test::XDoTool("windowfocus --sync " + window);
    usleep(1000 * 1000);
    const double playing = game.CorePercentOver(1.0);
    // The focus to the root window: the game pauses.
    test::XDoTool("windowfocus $(xdotool search --maxdepth 0 --name '' | head -1)");
    usleep(500 * 1000);
    const double paused = game.CorePercentOver(3.0);
    RecordProperty("playing_core_percent", std::to_string(playing));
    RecordProperty("paused_core_percent", std::to_string(paused));
    std::printf("a core's share: playing %.1f %%, paused %.1f %%\n", playing, paused);
    ASSERT_EQ(game.Ended(0.0), -1) << "the paused game runs on: " << game.Stderr();
    EXPECT_LT(paused, 15.0);
    // A signal still ends the waiting game promptly, as a normal quit.
    kill(game.pid, SIGTERM);
    EXPECT_EQ(game.Ended(3.0), 0) << game.Stderr();
}

}  // namespace
