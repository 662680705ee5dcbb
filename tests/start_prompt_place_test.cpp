// The prompt to click, drawn through the SDL kit where the game centres it, must leave what the
// player needs to read uncovered: before a stage the recipe box, the score and the life gauge,
// and on the title the logo, the high scores and the cook.
#include <gtest/gtest.h>

#include "kit/make_kit.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

TEST(StartPromptPlaceTest, LeavesTheRecipeScoreGaugeAndTitleUncovered) {
    // Rectangles with both corners inclusive, and where the prompt is centred on that screen.
    const struct {
        const char* screen;
        int cx, cy;
        const char* what;
        int x1, y1, x2, y2;
    } cases[] = {
        {"before a stage", 320, 240, "the recipe box", 100, 100, 380, 184},
        {"before a stage", 320, 240, "the score label, its number and the combo mark", 170, 190, 380, 256},
        {"before a stage", 320, 240, "the life gauge", 100, 260, 300, 280},
        {"on the title", 320, 220, "the title logo", 0, 0, 639, 200},
        {"on the title", 320, 220, "the high-score panel", 50, 250, 200, 450},
        {"on the title", 320, 220, "the cook", 434, 254, 626, 446},
    };
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    ASSERT_EQ(kit->Start(), 0);
    kit->SetPacing(false);
    kit->SetTransparentColour(0, 255, 0);
    const int prompt = kit->LoadImage(test::SourcePath("file/gra/start.png"));
    ASSERT_GE(prompt, 0);
    // Drawn on the key green, which no shipped picture holds: any other colour is the prompt's.
    const std::uint32_t green = CKit::Colour(0, 255, 0);
    kit->SetClearColour(0, 255, 0);
    std::vector<std::uint32_t> pixels;
    for (const auto& c : cases) {
        kit->Clear();
        kit->DrawImageRotated(c.cx, c.cy, 1.0, 0.0, prompt, true, false);
        ASSERT_TRUE(kit->ReadBackBuffer(pixels));
        int shown = 0, covered = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                if (pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] == green) continue;
                ++shown;
                if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) continue;
                if (covered++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        EXPECT_GT(shown, 0) << "the prompt shows nothing " << c.screen;
        EXPECT_EQ(covered, 0) << "the prompt " << c.screen << " covers " << covered << " pixels of " << c.what
                              << ", the first at (" << firstX << ", " << firstY << ")";
    }
    kit->Shutdown();
}

}  // namespace
