// The volumes' panel and the mute mark, drawn with the kit's rectangles and the game's font in
// the top right corner, on a translucent dark ground that keeps them readable over any picture.
#include "shell/sound_indicator.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kit/host_kit.h"

namespace {
constexpr int kMargin = 4;      // from the screen's edges
constexpr int kPadding = 6;     // inside the ground
constexpr int kRowHeight = 28;  // the font's 24 and a little air
constexpr int kPipWidth = 8;    // one volume step
constexpr int kPipHeight = 16;
constexpr int kPipGap = 3;
constexpr int kLabelGap = 10;  // between a label and its bars
constexpr int kGroundOpacity = 176;
constexpr int kMarkSize = 30;  // the mute mark's square: 10 cells of 3 pixels

const std::uint32_t kBlack = CKit::Colour(0, 0, 0);
const std::uint32_t kWhite = CKit::Colour(255, 255, 255);
const std::uint32_t kDim = CKit::Colour(96, 96, 96);
const std::uint32_t kRed = CKit::Colour(232, 64, 64);

void DrawGround(CHostKit& kit, int x1, int y1, int x2, int y2) {
    kit.SetBlend(kBlendAlpha, kGroundOpacity);
    kit.DrawRect(x1, y1, x2, y2, kBlack, true);
    kit.SetBlend(kBlendNone, 0);
}

// A loudspeaker in a size x size square from (x, y), drawn on a grid of 10 x 10 cells in the
// game's pixel-art manner: a box and a cone, then two sound waves, or a red cross when muted.
void DrawSpeaker(CHostKit& kit, int x, int y, int size, bool muted) {
    const int cell = std::max(1, size / 10);
    const int left = x + (size - 10 * cell) / 2, top = y + (size - 10 * cell) / 2;
    auto fill = [&](int column, int row, int columns, int rows, std::uint32_t colour) {
        kit.DrawRect(left + column * cell, top + row * cell, left + (column + columns) * cell,
                     top + (row + rows) * cell, colour, true);
    };
    fill(1, 4, 2, 3, kWhite);
    for (int step = 0; step < 3; ++step) fill(3 + step, 3 - step, 1, 5 + 2 * step, kWhite);
    if (!muted) {
        fill(7, 4, 1, 3, kWhite);
        fill(9, 3, 1, 5, kWhite);
        return;
    }
    for (int step = 0; step < 3; ++step) {
        fill(7 + step, 4 + step, 1, 1, kRed);
        fill(9 - step, 4 + step, 1, 1, kRed);
    }
}
}  // namespace

void CSoundIndicator::Draw(CHostKit& kit, int font) {
    if (framesLeft <= 0) {
        if (!kit.Muted()) return;
        const int x = kScreenWidth - kMargin - kMarkSize, y = kMargin;
        DrawGround(kit, x, y, x + kMarkSize, y + kMarkSize);
        DrawSpeaker(kit, x, y, kMarkSize, true);
        return;
    }
    --framesLeft;
    const struct {
        const char* label;
        int steps;
    } rows[] = {{"Music", kit.MusicVolume()}, {"Effects", kit.EffectsVolume()}};
    int labelWidth = 0;
    if (font >= 0)
        for (const auto& row : rows) labelWidth = std::max(labelWidth, std::max(0, kit.TextWidth(row.label, font)));
    const int bars = kVolumeSteps * (kPipWidth + kPipGap) - kPipGap;
    const int width =
        kPadding + kMarkSize + kLabelGap + labelWidth + (labelWidth > 0 ? kLabelGap : 0) + bars + kPadding;
    const int height = 2 * kPadding + 2 * kRowHeight;
    const int x = kScreenWidth - kMargin - width, y = kMargin;
    DrawGround(kit, x, y, x + width, y + height);
    DrawSpeaker(kit, x + kPadding, y + kPadding + kRowHeight - kMarkSize / 2, kMarkSize, kit.Muted());
    const int labelX = x + kPadding + kMarkSize + kLabelGap;
    const int barsX = labelX + labelWidth + (labelWidth > 0 ? kLabelGap : 0);
    for (int row = 0; row < 2; ++row) {
        const int top = y + kPadding + row * kRowHeight;
        if (labelWidth > 0) kit.DrawText(labelX, top + (kRowHeight - 24) / 2, rows[row].label, kWhite, font, kBlack);
        const int pipTop = top + (kRowHeight - kPipHeight) / 2;
        for (int pip = 0; pip < kVolumeSteps; ++pip) {
            const int left = barsX + pip * (kPipWidth + kPipGap);
            const bool lit = pip < rows[row].steps;
            kit.DrawRect(left, pipTop, left + kPipWidth, pipTop + kPipHeight,
                         lit ? (kit.Muted() ? kDim : kWhite) : kDim, lit);
        }
    }
}
