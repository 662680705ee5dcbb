// Real-window checks on an X server: the game on the SDL kit's X11 driver inside Xvfb (with
// the small window manager evilwm for full screen), driven by xdotool as a player would. Each
// test starts its own server; without Xvfb or xdotool (or evilwm, for full screen) it is
// skipped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game_main.h"
#include "kit/sdl/sdl_kit.h"
#include "shell/frame_loop.h"
#include "test_support.h"
#include "xvfb_support.h"

namespace {

using test::CXServer;
using test::Installed;
using test::LeaveOutOfLeakCheck;
using test::Spawn;
using test::XDoTool;

class XvfbWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        LeaveOutOfLeakCheck(true);
        leftOut = true;
        ASSERT_TRUE(server.Start());
        test::PrepareGameDir(dir.path);
        cwd = std::make_unique<test::CWorkingDir>(dir.path);
        CPlayerSettings settings;
        settings.pauseOnFocusLoss = false;  // the window manager moves the focus as it likes
        runner = std::make_unique<CGameRunner>(kit, nullptr, settings);
        ASSERT_EQ(runner->Start(), 0);
        window = XDoTool("search --sync --onlyvisible --name '^Tornelle$'");
        ASSERT_FALSE(window.empty());
    }
    void TearDown() override {
        if (runner) runner->Finish();
        if (leftOut) LeaveOutOfLeakCheck(false);
    }
    // Steps frames until the condition holds, for at most two seconds of frames.
    template <typename Condition>
    bool StepUntil(Condition condition) {
        for (int frame = 0; frame < 120; ++frame) {
            if (condition()) return true;
            if (!runner->Step()) return false;
        }
        return condition();
    }
    bool WindowIs(int width, int height) {
        int w = 0, h = 0, dw = 0, dh = 0;
        const bool sized = kit.WindowSizes(&w, &h, &dw, &dh);
        last = std::to_string(w) + " x " + std::to_string(h) + " (drawable " + std::to_string(dw) + " x " +
               std::to_string(dh) + ")";
        return sized && w == width && h == height && dw == width && dh == height;
    }

    CXServer server;
    test::CScratchDir dir;
    std::unique_ptr<test::CWorkingDir> cwd;
    CSdlKit kit;
    std::unique_ptr<CGameRunner> runner;
    std::string window;
    std::string last;  // the sizes WindowIs saw last
    bool leftOut = false;
};

TEST_F(XvfbWindowTest, QuickClickAdvancesTheTitle) {
    EXPECT_TRUE(WindowIs(1280, 960)) << "2x on a 1920 x 1080 screen: " << last;
    ASSERT_TRUE(StepUntil([&] { return runner->Game()->state == Title; }));
    // Press and release reach the program together, between two frames.
    XDoTool("mousemove --window " + window + " 640 480 click 1");
    EXPECT_TRUE(StepUntil([&] { return runner->Game()->state == Story; }));
}

TEST_F(XvfbWindowTest, ResizedWindowShowsThePictureAtTwice) {
    XDoTool("windowsize " + window + " 1400 1000");
    ASSERT_TRUE(StepUntil([&] { return WindowIs(1400, 1000); }));
    std::vector<std::uint32_t> screen, shown;
    int width = 0, height = 0;
    ASSERT_TRUE(kit.ReadBackBuffer(screen));
    ASSERT_TRUE(kit.ReadWindow(shown, &width, &height));
    ASSERT_EQ(width, 1400);
    auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * 1400 + static_cast<std::size_t>(x)]; };
    // 1280 x 960 centred: bars of 60 on the sides, 20 above and below.
    for (int y : {0, 500, 999}) {
        EXPECT_EQ(at(59, y), 0u) << y;
        EXPECT_EQ(at(1340, y), 0u) << y;
    }
    EXPECT_EQ(at(700, 19), 0u);
    EXPECT_EQ(at(700, 980), 0u);
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41) {
            const std::uint32_t pixel = screen[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) ASSERT_EQ(at(60 + 2 * x + dx, 20 + 2 * y + dy), pixel) << x << ", " << y;
        }
}

TEST_F(XvfbWindowTest, FitScalingFillsTheWindowAsFarAsItsShapeAllows) {
    kit.SetPictureScaling(PictureScaling::Fit);
    // Window size -> the picture's columns; black beside them, the picture (never all black) inside.
    const struct {
        int width, height, x, pictureWidth;
    } cases[] = {{1280, 800, 106, 1067}, {1366, 768, 171, 1024}, {1800, 1000, 233, 1333}};
    for (const auto& c : cases) {
        XDoTool("windowsize " + window + " " + std::to_string(c.width) + " " + std::to_string(c.height));
        ASSERT_TRUE(StepUntil([&] { return WindowIs(c.width, c.height); })) << last;
        std::vector<std::uint32_t> shown;
        int width = 0, height = 0;
        ASSERT_TRUE(kit.ReadWindow(shown, &width, &height));
        ASSERT_EQ(width, c.width);
        auto at = [&](int x, int y) {
            return shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        };
        // The fixture's game has no pictures: its frame is the grey it clears to, edge to edge.
        for (int y = 0; y < c.height; y += 50) {
            EXPECT_EQ(at(c.x - 1, y), 0u) << c.width << " x " << c.height << " at row " << y;
            EXPECT_EQ(at(c.x + c.pictureWidth, y), 0u) << c.width << " x " << c.height << " at row " << y;
            EXPECT_NE(at(c.x + 1, y), 0u) << c.width << " x " << c.height << " at row " << y;
            EXPECT_NE(at(c.x + c.pictureWidth - 2, y), 0u) << c.width << " x " << c.height << " at row " << y;
        }
        for (int x = c.x + 1; x < c.x + c.pictureWidth - 1; x += 97) {
            EXPECT_NE(at(x, 0), 0u) << c.width << " x " << c.height << ": the top row at " << x;
            EXPECT_NE(at(x, c.height - 1), 0u) << c.width << " x " << c.height << ": the bottom row at " << x;
        }
    }
    kit.SetPictureScaling(PictureScaling::Integer);
}

TEST_F(XvfbWindowTest, WindowIsNeverSmallerThanAQuarterOfTheGame) {
    // The window manager is told the smallest size and holds a smaller request to it.
    XDoTool("windowsize " + window + " 200 150");
    int w = 0, h = 0, dw = 0, dh = 0;
    StepUntil([&] { return kit.WindowSizes(&w, &h, &dw, &dh) && w < 1280; });
    EXPECT_TRUE(WindowIs(320, 240)) << last;
}

TEST_F(XvfbWindowTest, F11GivesAFullScreenWindowAndEscLeavesIt) {
    if (!server.HasWindowManager()) GTEST_SKIP() << "evilwm is not installed";
    XDoTool("key --window " + window + " F11");
    EXPECT_TRUE(StepUntil([&] { return !kit.IsWindowed() && WindowIs(1920, 1080); }));
    XDoTool("key --window " + window + " Escape");
    EXPECT_TRUE(StepUntil([&] { return kit.IsWindowed() && WindowIs(1280, 960); }));
}

// The processes a process has started and not yet reaped, from /proc.
std::string ChildrenOf(pid_t pid) {
    return test::ReadFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
}

TEST(XvfbMessageBoxTest, SigtermEndsTheGameWhileItsMessageBoxIsUp) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    CXServer server;
    ASSERT_TRUE(server.Start());
    test::CScratchDir empty;  // an empty content folder: the game stops with its font message
    std::filesystem::create_directories(empty.File("file"));
    const std::string err = empty.File("stderr");
    const pid_t game =
        Spawn({"/bin/sh", "-c", std::string("exec ") + TORNELLE_BINARY + " --data " + empty.path + " 2>" + err});
    ASSERT_GT(game, 0);
    // The message goes to standard error just before the box is shown, which SDL does through a
    // helper process; wait for both (at most five seconds).
    bool boxUp = false;
    int status = 0;
    for (int i = 0; i < 100 && !boxUp; ++i) {
        if (waitpid(game, &status, WNOHANG) == game)
            GTEST_SKIP() << "no message box could be shown on this X server (its fonts?); the game ended with "
                         << WEXITSTATUS(status);
        boxUp = test::ReadFile(err).find("Cannot load the font") != std::string::npos && !ChildrenOf(game).empty();
        usleep(50 * 1000);
    }
    ASSERT_TRUE(boxUp) << test::ReadFile(err);
    usleep(500 * 1000);
    const std::string helpers = ChildrenOf(game);
    kill(game, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 40 && !ended; ++i) {
        ended = waitpid(game, &status, WNOHANG) == game;
        if (!ended) usleep(50 * 1000);
    }
    if (!ended) kill(game, SIGKILL);
    ASSERT_TRUE(ended) << "still up two seconds after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    const pid_t helper = static_cast<pid_t>(std::atoi(helpers.c_str()));
    usleep(100 * 1000);
    EXPECT_TRUE(helper <= 0 || kill(helper, 0) != 0 ||
                test::ReadFile("/proc/" + std::to_string(helper) + "/stat").find(" Z ") != std::string::npos)
        << "the box's helper " << helper << " went with the game";
}

}  // namespace
