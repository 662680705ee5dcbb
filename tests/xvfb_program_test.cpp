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

using Clock = std::chrono::steady_clock;

// The program on the test's X server with a game folder of its own, its settings and scores in
// scratch folders; ended with SIGKILL if a test leaves it running. In the sanitizer build its
// leak check is off: the X11 libraries keep caches that LeakSanitizer reports without a name to
// suppress them by (as the in-process tests leave them out); memory errors are still caught.
class CGameProcess {
public:
    bool Start(const std::string& settings) {
        test::PrepareGameDir(game.path);
        if (!settings.empty()) test::WriteFile(home.File("config/tornelle/settings.ini"), settings);
        pid = test::Spawn({"/bin/sh", "-c",
                           "exec env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 XDG_CONFIG_HOME=" +
                               home.File("config") + " XDG_DATA_HOME=" + home.File("data") + " " + TORNELLE_BINARY +
                               " --data " + game.path + " 2>" + home.File("stderr")});
        return pid > 0;
    }
    ~CGameProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The game's window once it is shown (at most ten seconds); "" when it never is.
    std::string Window() const {
        for (int i = 0; i < 200; ++i) {
            const std::string window = test::XDoTool("search --onlyvisible --name '^Tornelle$'");
            if (!window.empty()) return window;
            usleep(50 * 1000);
        }
        return "";
    }
    // The window's size as "W x H", polled until it is the one given (at most five seconds).
    bool WindowBecomes(const std::string& window, const std::string& size) {
        for (int i = 0; i < 100; ++i) {
            lastSize = test::XDoTool("getwindowgeometry " + window + " | sed -n 's/ *Geometry: //p'");
            if (lastSize == size) return true;
            usleep(50 * 1000);
        }
        return false;
    }
    // Waits up to `seconds` for the program to end; its exit status, or -1 while it runs on.
    int Ended(double seconds) {
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        int status = 0;
        do {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20 * 1000);
        } while (Clock::now() < until);
        return -1;
    }
    // Processor time the program has used so far, in seconds (user and system, from /proc).
    double CpuSeconds() const {
        const std::string stat = test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t afterName = stat.rfind(')');
        if (afterName == std::string::npos) return -1.0;
        unsigned long long user = 0, system = 0;
        // Fields 14 and 15, counted after the name's closing parenthesis (field 2).
        if (std::sscanf(stat.c_str() + afterName + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
            return -1.0;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // The share of one core the program uses over the next `seconds`, in per cent.
    double CorePercentOver(double seconds) const {
        const double before = CpuSeconds();
        const Clock::time_point start = Clock::now();
        usleep(static_cast<useconds_t>(seconds * 1e6));
        const double used = CpuSeconds() - before;
        return 100.0 * used / std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::string Stderr() const { return test::ReadFile(home.File("stderr")); }
    std::string SettingsFile() const { return home.File("config/tornelle/settings.ini"); }

    pid_t pid = -1;
    std::string lastSize;

private:
    test::CScratchDir game, home;
};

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
