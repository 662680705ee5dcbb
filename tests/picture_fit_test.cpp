// The scaling rule: window or drawable size to whole factor and destination rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "kit/picture_fit.h"

namespace {

// A drawable size and the fit expected for a 640 x 480 picture.
struct CFitCase {
    const char* name;
    int width, height;  // the drawable size
    // The whole factor is 0 where the picture is shrunk or there is nothing to draw on. x and y
    // are the bars to the left and above, w and h the size drawn.
    int factor, x, y, w, h;
};

// The checks are EXPECTs, so a wrong case shows all its differing fields and the cases after it
// still run.
void ExpectFits(const std::vector<CFitCase>& cases, PictureScaling scaling) {
    for (const CFitCase& c : cases) {
        const CPictureFit fit = FitPicture(c.width, c.height, 640, 480, scaling);
        EXPECT_EQ(fit.factor, c.factor) << c.name;
        EXPECT_EQ(fit.x, c.x) << c.name;
        EXPECT_EQ(fit.y, c.y) << c.name;
        EXPECT_EQ(fit.width, c.w) << c.name;
        EXPECT_EQ(fit.height, c.h) << c.name;
    }
}

// The smaller of the two whole quotients wins: 1920 x 1080 gives 3 and 2, so 2x, and the bars are
// (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. Below 1x the tighter side is filled, the
// other side is rounded to the nearest pixel and the bar is rounded down: 400 x 200 gives 200 *
// 640 / 480 = 266.7, so 267 wide, and a bar of 66.5, so 66.
TEST(PictureFitTest, LargestWholeFactorCentredElseScaledDown) {
    ExpectFits(
        {
            {"the picture's own size", 640, 480, 1, 0, 0, 640, 480},
            {"twice", 1280, 960, 2, 0, 0, 1280, 960},
            {"a 1080p full screen: 2x with bars", 1920, 1080, 2, 320, 60, 1280, 960},
            {"a 4K full screen: 4x", 3840, 2160, 4, 640, 120, 2560, 1920},
            {"a HiDPI window of 640 x 480 points: 2x in pixels", 1280, 960, 2, 0, 0, 1280, 960},
            {"a HiDPI window of 800 x 600 points", 1600, 1200, 2, 160, 120, 1280, 960},
            {"odd sizes round the bars down", 1281, 963, 2, 0, 1, 1280, 960},
            {"wide: the height decides", 2000, 500, 1, 680, 10, 640, 480},
            {"tall: the width decides", 700, 1500, 1, 30, 510, 640, 480},
            {"just under 2x", 1279, 959, 1, 319, 239, 640, 480},
            {"smaller than the picture: shrunk to fit", 320, 240, 0, 0, 0, 320, 240},
            {"smaller and wide", 400, 200, 0, 66, 0, 267, 200},
            {"smaller and tall", 300, 400, 0, 0, 87, 300, 225},
            {"smaller in one side only", 639, 1000, 0, 0, 260, 639, 479},
            {"nothing to draw on", 0, 0, 0, 0, 0, 0, 0},
            {"a negative size", -5, 480, 0, 0, 0, 0, 0},
        },
        PictureScaling::Integer);
}

// Unlike the factor FitPicture reports, this one never drops below 1 here, even for an area of 0 x
// 0.
TEST(PictureFitTest, FirstWindowFitsTheUsableArea) {
    struct CCase {
        int width, height, factor;
    } const cases[] = {
        {1920, 1050, 2},  // a 1080p desktop less its panel
        {1024, 738, 1},   // 1024 x 768 less its panel
        {3840, 2130, 4},  // 4K
        {2560, 1410, 2},  // 1440p: 3x would need 1440 rows
        {600, 400, 1},    // smaller than the picture: still 1
        {0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LargestWholeFactor(c.width, c.height, 640, 480), c.factor) << c.width << " x " << c.height;
}

// The factor stays the largest whole one although the rectangle grows past it: 1280 x 800 allows
// 1x, yet the height is filled and the width becomes 800 * 640 / 480 = 1066.7, so 1067. Only where
// the factor fills a side exactly, as at 1280 x 960, do the two agree.
TEST(PictureFitTest, FitFillsAsFarAsTheShapeAllowsAboveTheWholeFactor) {
    ExpectFits(
        {
            {"a 1280 x 800 handheld: 1x, then smoothed to 1067 x 800", 1280, 800, 1, 106, 0, 1067, 800},
            {"a 1366 x 768 laptop", 1366, 768, 1, 171, 0, 1024, 768},
            {"1080p: 2x, then to the full height", 1920, 1080, 2, 240, 0, 1440, 1080},
            {"an exact whole factor stays crisp", 1280, 960, 2, 0, 0, 1280, 960},
            {"1440p: exactly 3x", 2560, 1440, 3, 320, 0, 1920, 1440},
            {"tall: the width decides", 700, 1500, 1, 0, 487, 700, 525},
            {"smaller than the picture: shrunk as in whole factors", 400, 200, 0, 66, 0, 267, 200},
            {"nothing to draw on", 0, 0, 0, 0, 0, 0, 0},
        },
        PictureScaling::Fit);
}

}  // namespace

TEST(PictureFitTest, TheWindowOpensAtTheRequestedFactorOrAsLargeAsTheScalingAllows) {
    struct CCase {
        const char* what;
        // A request of 0 means auto, the largest size the scaling allows.
        int width, height, requested;
        PictureScaling scaling;
        // Under Fit the window can be larger than this factor times the picture: 1400 x 1050 is
        // reported with factor 2.
        int openWidth, openHeight, factor;
    } const cases[] = {
        {"auto on a 1080p desktop: 2x", 1920, 1050, 0, PictureScaling::Integer, 1280, 960, 2},
        {"a requested factor that fits", 1920, 1050, 1, PictureScaling::Integer, 640, 480, 1},
        {"a requested factor too large: the largest that fits", 1920, 1050, 3, PictureScaling::Integer, 1280, 960, 2},
        {"fit on a 1280 x 800 screen fills its height", 1280, 800, 0, PictureScaling::Fit, 1067, 800, 1},
        {"fit with a factor too large for the screen fills it too", 1280, 800, 2, PictureScaling::Fit, 1067, 800, 1},
        {"fit keeps a factor that fits", 1920, 1050, 2, PictureScaling::Fit, 1280, 960, 2},
        {"fit on auto at 1080p", 1920, 1050, 0, PictureScaling::Fit, 1400, 1050, 2},
        {"integer on a small screen stays 1x", 1280, 800, 0, PictureScaling::Integer, 640, 480, 1},
        {"an unknown area: 1x", 0, 0, 0, PictureScaling::Fit, 640, 480, 1},
    };
    // A requested factor is kept only if the whole picture fits at it. On 1280 x 800, 2x would
    // need 960 rows, so the size falls back to the one auto gives, 1067 x 800. An area of 0 x 0
    // still opens a 640 x 480 window, where FitPicture would give an empty rectangle.
    for (const CCase& c : cases) {
        const CWindowSize size = OpeningWindowSize(c.width, c.height, 640, 480, c.requested, c.scaling);
        EXPECT_EQ(size.width, c.openWidth) << c.what;
        EXPECT_EQ(size.height, c.openHeight) << c.what;
        EXPECT_EQ(size.factor, c.factor) << c.what;
    }
}
