// The program started in full screen on an X server, as players start it: with no window manager,
// with ones that make windows full screen (evilwm, openbox), one that answers late or is held up
// by a loaded machine, and one that cannot (twm), on a 1920 x 1080 and a 1280 x 800 screen.
// Every picture it shows is whole and centred in the window it really has. Cases whose window
// manager is not installed are skipped, as are all without Xvfb or xdotool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "kit/picture_fit.h"
#include "kit/sdl/sdl_kit.h"
#include "shell/frame_loop.h"
#include "xvfb_screen.h"
#include "xvfb_support.h"

namespace {

enum class Manager { Ready, Late, Held };

struct CCase {
    const char* name;
    const char* screen;   // Xvfb's screen size
    int width, height;    // ... in numbers
    const char* manager;  // "" for none
    Manager how;          // running before the game, started once its window is up, or held up
    PictureScaling scaling;
    bool fullScreen;  // whether the window is to cover the screen
};

std::ostream& operator<<(std::ostream& out, const CCase& c) { return out << c.name; }

bool Black(std::uint32_t pixel) { return (pixel & 0xFCFCFC) == 0; }

// Whether the screen shows the game's picture where it belongs in the window: laid out by the
// scaling rule for the window's real size, coloured up to its edges and black beside them.
std::string PictureProblem(const std::vector<std::uint32_t>& screen, int screenWidth, const test::CScreenRect& window,
                           PictureScaling scaling) {
    const CPictureFit fit = FitPicture(window.width, window.height, 640, 480, scaling);
    const int left = window.x + fit.x, top = window.y + fit.y, right = left + fit.width, bottom = top + fit.height;
    auto at = [&](int x, int y) {
        return screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(screenWidth) +
                      static_cast<std::size_t>(x)];
    };
    auto where = [](const char* what, int x, int y) {
        return std::string(what) + " at " + std::to_string(x) + ", " + std::to_string(y);
    };
    for (int i = 1; i < 16; ++i) {
        const int x = left + (right - left) * i / 16, y = top + (bottom - top) * i / 16;
        for (const auto& p : {std::make_pair(x, top + 2), std::make_pair(x, bottom - 3), std::make_pair(left + 2, y),
                              std::make_pair(right - 3, y)})
            if (Black(at(p.first, p.second))) return where("black inside the picture", p.first, p.second);
        if (fit.x > 2) {
            if (!Black(at(left - 3, y))) return where("picture left of its place", left - 3, y);
            if (!Black(at(right + 2, y))) return where("picture right of its place", right + 2, y);
        }
        if (fit.y > 2) {
            if (!Black(at(x, top - 3))) return where("picture above its place", x, top - 3);
            if (!Black(at(x, bottom + 2))) return where("picture below its place", x, bottom + 2);
        }
    }
    return "";
}

class XvfbFullScreenTest : public ::testing::TestWithParam<CCase> {};

TEST_P(XvfbFullScreenTest, ThePictureIsWholeAndCentredInTheWindowItHas) {
    const CCase& c = GetParam();
    if (!test::Installed("Xvfb") || !test::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (*c.manager && !test::Installed(c.manager)) GTEST_SKIP() << c.manager << " is not installed";
    test::CXServer server;
    ASSERT_TRUE(server.Start(c.screen, c.how == Manager::Late ? "" : c.manager));
    if (c.how == Manager::Held) server.HoldWindowManager(true);
    test::CGameProcess game;
    const std::string scaling = c.scaling == PictureScaling::Fit ? "fit" : "integer";
    ASSERT_TRUE(game.Start("", "--fullscreen --scaling " + scaling, true));
    if (c.how == Manager::Held) {
        usleep(1500 * 1000);
        server.HoldWindowManager(false);
    }
    const std::string window = game.Window();
    ASSERT_FALSE(window.empty()) << game.Stderr();
    if (c.how == Manager::Late) server.StartWindowManager(c.manager);

    // Every look at the screen over four seconds: the window shows nothing yet, or the picture
    // laid out for the window as it is at that moment.
    std::string problem = "nothing shown";
    test::CScreenRect rect;
    int looks = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        std::vector<std::uint32_t> screen;
        int width = 0, height = 0;
        test::CScreenRect before, after;
        ASSERT_TRUE(test::WindowOnScreen(window, before));
        ASSERT_TRUE(test::ReadScreen(screen, &width, &height));
        ASSERT_TRUE(test::WindowOnScreen(window, after));
        if (before.x != after.x || before.y != after.y || before.width != after.width || before.height != after.height)
            continue;  // moved while the screen was read
        rect = after;
        // Shown: a fair part of the window is coloured (a window manager's frame, drawn over the
        // screen a moment before, is thin lines).
        int coloured = 0, all = 0;
        for (int y = std::max(0, rect.y); y < std::min(height, rect.y + rect.height); y += 7)
            for (int x = std::max(0, rect.x); x < std::min(width, rect.x + rect.width); x += 7, ++all)
                coloured += !Black(screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(x)]);
        if (coloured * 4 < all) continue;
        ++looks;
        problem = PictureProblem(screen, width, rect, c.scaling);
        ASSERT_EQ(problem, "") << "window " << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y
                               << ", look " << looks << "\n"
                               << game.Stderr();
        usleep(100 * 1000);
    }
    ASSERT_EQ(problem, "") << game.Stderr();
    if (c.fullScreen) {
        EXPECT_EQ(rect.x, 0);
        EXPECT_EQ(rect.y, 0);
        EXPECT_EQ(rect.width, c.width);
        EXPECT_EQ(rect.height, c.height);
    } else {
        EXPECT_LT(rect.width, c.width);
        EXPECT_NE(game.Stderr().find("does not make windows full screen; playing in a window"), std::string::npos)
            << game.Stderr();
    }
    // The whole window on the screen.
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.x + rect.width, c.width);
    EXPECT_LE(rect.y + rect.height, c.height);
}

TEST(XvfbCoveringWindowTest, WithoutAWindowManagerFullScreenCoversTheScreenAndEscGivesTheWindowBack) {
    if (!test::Installed("Xvfb") || !test::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test::LeaveOutOfLeakCheck(true);
    {
        test::CXServer server;
        ASSERT_TRUE(server.Start("1920x1080", ""));
        test::CScratchDir dir;
        test::PrepareGameDir(dir.path);
        test::CWorkingDir cwd(dir.path);
        CSdlKit kit;
        CPlayerSettings settings;
        settings.pauseOnFocusLoss = false;
        CGameRunner runner(kit, nullptr, settings);
        ASSERT_EQ(runner.Start(), 0);
        const std::string window = test::XDoTool("search --sync --onlyvisible --name '^Tornelle$'");
        test::CScreenRect rect;
        auto stepsTo = [&](int x, int y, int width, int height) {
            for (int frame = 0; frame < 120; ++frame) {
                if (test::WindowOnScreen(window, rect) && rect.x == x && rect.y == y && rect.width == width &&
                    rect.height == height)
                    return true;
                if (!runner.Step()) return false;
            }
            return false;
        };
        ASSERT_TRUE(stepsTo(320, 60, 1280, 960))
            << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y;
        kit.SetWindowed(false);
        EXPECT_TRUE(stepsTo(0, 0, 1920, 1080))
            << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y;
        EXPECT_FALSE(kit.IsWindowed());
        kit.SetWindowed(true);
        EXPECT_TRUE(stepsTo(320, 60, 1280, 960))
            << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y;
        runner.Finish();
    }
    test::LeaveOutOfLeakCheck(false);
}

TEST(XvfbOpeningSizeTest, FitOpensTheWindowAsLargeAsTheScreenAllowsAndIntegerByWholeFactors) {
    if (!test::Installed("Xvfb") || !test::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const struct {
        const char* settings;
        const char* size;
    } cases[] = {{"scaling=fit\n", "1067x800"}, {"scaling=integer\n", "640x480"}};
    for (const auto& c : cases) {
        test::CXServer server;
        ASSERT_TRUE(server.Start("1280x800", "evilwm"));
        test::CGameProcess game;
        ASSERT_TRUE(game.Start(c.settings));
        const std::string window = game.Window();
        ASSERT_FALSE(window.empty()) << game.Stderr();
        EXPECT_TRUE(game.WindowBecomes(window, c.size)) << c.settings << game.lastSize;
    }
}

const CCase kCases[] = {
    {"NoWindowManager", "1920x1080", 1920, 1080, "", Manager::Ready, PictureScaling::Integer, true},
    {"Evilwm", "1920x1080", 1920, 1080, "evilwm", Manager::Ready, PictureScaling::Integer, true},
    {"Openbox", "1920x1080", 1920, 1080, "openbox", Manager::Ready, PictureScaling::Integer, true},
    {"NoWindowManagerSmallFit", "1280x800", 1280, 800, "", Manager::Ready, PictureScaling::Fit, true},
    {"EvilwmSmall", "1280x800", 1280, 800, "evilwm", Manager::Ready, PictureScaling::Integer, true},
    {"OpenboxSmallFit", "1280x800", 1280, 800, "openbox", Manager::Ready, PictureScaling::Fit, true},
    {"EvilwmStartedLate", "1920x1080", 1920, 1080, "evilwm", Manager::Late, PictureScaling::Integer, true},
    {"EvilwmHeldUp", "1920x1080", 1920, 1080, "evilwm", Manager::Held, PictureScaling::Fit, true},
    {"TwmCannot", "1280x800", 1280, 800, "twm", Manager::Ready, PictureScaling::Integer, false},
};
INSTANTIATE_TEST_SUITE_P(Starts, XvfbFullScreenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CCase>& info) { return std::string(info.param.name); });

}  // namespace
