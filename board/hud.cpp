// What the play screen adds so that a player reads the game at a glance: the stage in play, life
// as a number beside its gauge, a tick on each collected recipe entry and a practice game's mark.
// Each stands where it covers none of the ring, the recipe box, the score, the gauge, the cook or
// the dialogue.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "board/scene_drawing.h"
#include "kit/kit.h"

namespace {
const std::uint32_t kLabelColour = CKit::Colour(255, 255, 255);
const std::uint32_t kLifeColour = CKit::Colour(0, 200, 255);  // the gauge's own blue
const std::uint32_t kTickColour = CKit::Colour(40, 200, 60);
const std::uint32_t kOutline = CKit::Colour(0, 0, 0);

// The stage lines' right edge and rows: right of the recipe box, above the cook, below the ring.
constexpr int kStageRight = 568;
constexpr int kStageTop = 70, kStageRowHeight = 28;
// The practice label: above the recipe box (which starts at y 100), left of the stage lines.
constexpr int kPracticeX = 104, kPracticeY = 70;
const std::uint32_t kPracticeColour = CKit::Colour(255, 220, 80);
// The life number: right of the gauge (which ends at x 300), level with it.
constexpr int kLifeX = 308, kLifeY = 257;

// The tick, a bold check mark on a grid of kTickColumns x kTickRowCount cells of kTickCell
// pixels, outlined in black.
constexpr int kTickCell = 3, kTickColumns = 10, kTickRowCount = 7;
constexpr std::array<std::string_view, kTickRowCount> kTickRows = {
    "........##", ".......###", "......###.", "##...###..", "###.###...", ".#####....", "..###.....",
};

void DrawTextRightAligned(int right, int y, const char* text, std::uint32_t colour, int font) {
    Kit().DrawText(right - Kit().TextWidth(text, font), y, text, colour, font, kOutline);
}
}  // namespace

void DrawStageLabel(std::int32_t stageIndex, int font) {
    const int stage = std::min(stageIndex + 1, kStages);
    char line[48];
    // "ステージ 3/10"
    std::snprintf(line, sizeof line, "\x83\x58\x83\x65\x81\x5B\x83\x57 %d/%d", stage, kStages);
    DrawTextRightAligned(kStageRight, kStageTop, line, kLabelColour, font);
    std::snprintf(line, sizeof line, "Stage %d/%d", stage, kStages);
    DrawTextRightAligned(kStageRight, kStageTop + kStageRowHeight, line, kLabelColour, font);
}

void DrawPracticeLabel(int font) {
    // "れんしゅう Practice", above the recipe box's left end, on the shelf.
    Kit().DrawText(kPracticeX, kPracticeY, "\x82\xEA\x82\xF1\x82\xB5\x82\xE3\x82\xA4 Practice", kPracticeColour, font,
                   kOutline);
}

void DrawLifeNumber(std::int32_t life, int font) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", life);
    Kit().DrawText(kLifeX, kLifeY, number, kLifeColour, font, kOutline);
}

void DrawTick(int cx, int cy) {
    // In the entry's bottom right corner, inside its 64-pixel square.
    const int left = cx + 31 - kTickColumns * kTickCell, top = cy + 31 - kTickRowCount * kTickCell;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t row = 0; row < kTickRows.size(); ++row)
            for (std::size_t column = 0; column < kTickRows[row].size(); ++column) {
                if (kTickRows[row][column] != '#') continue;
                const int x = left + static_cast<int>(column) * kTickCell, y = top + static_cast<int>(row) * kTickCell;
                if (pass == 0)
                    Kit().DrawRect(x - 1, y - 1, x + kTickCell + 1, y + kTickCell + 1, kOutline, true);
                else
                    Kit().DrawRect(x, y, x + kTickCell, y + kTickCell, kTickColour, true);
            }
}
