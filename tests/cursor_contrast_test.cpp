// The cursor must show on every ring square: its translucent white disc, drawn through the SDL
// kit over the shipped pictures as the play screen draws them, must lighten each kind of square
// clearly at every place on the ring (the kitchen behind differs from place to place).
#include <gtest/gtest.h>

#include <cmath>

#include "board/ring.h"
#include "content/rules.h"
#include "kit/make_kit.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

// CIELAB lightness L* (D65 white) of a colour 0xRRGGBB in sRGB.
double Lightness(std::uint32_t rgb) {
    auto linear = [](std::uint32_t channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double y =
        0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

TEST(CursorContrastTest, LightnessOfKnownColours) {
    const struct {
        std::uint32_t rgb;
        double lightness;
    } cases[] = {{0x000000, 0.0},    {0xFFFFFF, 100.0},  {0x808080, 53.585},
                 {0xFF0000, 53.233}, {0x0000FF, 32.303}, {0x010101, 0.274}};
    for (const auto& c : cases) EXPECT_NEAR(Lightness(c.rgb), c.lightness, 0.01) << std::hex << c.rgb;
}

// How much lighter the cursor must make a square, in L* averaged over the disc's pixels.
constexpr double kLeastGain = 14.0;
constexpr int kCursorRadius = 32;

// The mean L* of the back buffer's pixels at these offsets from (cx, cy).
double MeanLightness(const std::vector<std::uint32_t>& pixels, const std::vector<CPoint>& offsets, CPoint centre) {
    double sum = 0;
    for (const CPoint& d : offsets)
        sum += Lightness(
            pixels[static_cast<std::size_t>(centre.y + d.y) * kScreenWidth + static_cast<std::size_t>(centre.x + d.x)]);
    return sum / static_cast<double>(offsets.size());
}

TEST(CursorContrastTest, TheCursorLightensEveryKindOfSquareEverywhereOnTheRing) {
    const struct {
        const char* kind;
        const char* path;
    } kinds[] = {{"cooking spot", "file/gra/cook.png"}, {"flour", "file/gra/mugi.png"},
                 {"sugar", "file/gra/satou.png"},       {"milk", "file/gra/milk.png"},
                 {"egg", "file/gra/egg.png"},           {"chocolate", "file/gra/choco.png"}};
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    ASSERT_EQ(kit->Start(), 0);
    kit->SetPacing(false);
    kit->SetTransparentColour(0, 255, 0);
    const std::uint32_t white = CKit::Colour(255, 255, 255);
    std::vector<std::uint32_t> pixels;

    // The pixels the cursor covers: its disc drawn alone, opaque, on black.
    const CPoint middle{kScreenWidth / 2, kScreenHeight / 2};
    kit->SetClearColour(0, 0, 0);
    kit->Clear();
    kit->DrawCircle(middle.x, middle.y, kCursorRadius, white, true);
    ASSERT_TRUE(kit->ReadBackBuffer(pixels));
    std::vector<CPoint> disc;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] == white)
                disc.push_back({x - middle.x, y - middle.y});
    ASSERT_GT(disc.size(), 3000u) << "a disc of radius 32";

    const int background = kit->LoadImage(test::SourcePath("file/gra/haikei.png"));
    ASSERT_GE(background, 0);
    kit->SetClearColour(128, 128, 128);
    for (const auto& kind : kinds) {
        const int square = kit->LoadImage(test::SourcePath(kind.path));
        ASSERT_GE(square, 0) << kind.path;
        for (std::int32_t i = 0; i < kRingSquares; ++i) {
            const CPoint at = SquarePosition(i);
            // As the play screen draws it: the kitchen faded over grey, the square, then the cursor.
            kit->Clear();
            kit->SetBlend(kBlendAlpha, 150);
            kit->DrawImage(0, 0, background, false);
            kit->SetBlend(kBlendNone, 0);
            kit->DrawImageRotated(at.x, at.y, 1.0, 0.0, square, true, false);
            ASSERT_TRUE(kit->ReadBackBuffer(pixels));
            const double without = MeanLightness(pixels, disc, at);
            kit->SetBlend(kBlendAlpha, 100);
            kit->DrawCircle(at.x, at.y, kCursorRadius, white, true);
            kit->SetBlend(kBlendNone, 0);
            ASSERT_TRUE(kit->ReadBackBuffer(pixels));
            const double gain = MeanLightness(pixels, disc, at) - without;
            EXPECT_GE(gain, kLeastGain) << kind.kind << " (" << kind.path << ") on square " << i << " at (" << at.x
                                        << ", " << at.y << "): the cursor adds only " << gain << " to L*";
        }
    }
    kit->Shutdown();
}

}  // namespace
