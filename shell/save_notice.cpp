// The notice that the player's files are not kept: one Japanese and one English row for each kind
// of file that failed, on a dark ground in the top left corner (the volumes show in the top right).
// The Japanese is in kana alone, which every build's font has.
#include "shell/save_notice.h"

#include <algorithm>
#include <cstdint>

#include "kit/host_kit.h"
#include "shell/help.h"

namespace {
constexpr int kMargin = 4;   // from the screen's edges
constexpr int kPadding = 8;  // inside the ground
constexpr int kRow = kHelpFontSize + 4;
constexpr int kGroundOpacity = 192;

const std::uint32_t kBlack = CKit::Colour(0, 0, 0);
const std::uint32_t kWarning = CKit::Colour(255, 220, 120);
const std::uint32_t kWhite = CKit::Colour(255, 255, 255);

struct CNoticeRows {
    int what;
    const char* japanese;
    const char* english;
};

const CNoticeRows kRows[] = {
    // スコアをほぞんできません
    {CSaveNotice::kScores,
     "\x83\x58\x83\x52\x83\x41\x82\xF0\x82\xD9\x82\xBC\x82\xF1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",
     "Scores cannot be saved"},
    // せっていをほぞんできません
    {CSaveNotice::kSettings,
     "\x82\xB9\x82\xC1\x82\xC4\x82\xA2\x82\xF0\x82\xD9\x82\xBC\x82\xF1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",
     "Settings cannot be saved"},
    // リプレイをほぞんできません
    {CSaveNotice::kReplays,
     "\x83\x8A\x83\x76\x83\x8C\x83\x43\x82\xF0\x82\xD9\x82\xBC\x82\xF1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",
     "Replays cannot be saved"},
    // きろくをほぞんできません
    {CSaveNotice::kRecords,
     "\x82\xAB\x82\xEB\x82\xAD\x82\xF0\x82\xD9\x82\xBC\x82\xF1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",
     "Records cannot be saved"},
};
}  // namespace

void CSaveNotice::Show(int what) {
    shown = (framesLeft > 0 ? shown : 0) | what;
    framesLeft = kShowFrames;
}

void CSaveNotice::Draw(CHostKit& kit, int font) {
    if (framesLeft <= 0) return;
    --framesLeft;
    if (font < 0) return;
    int width = 0, rows = 0;
    for (const CNoticeRows& row : kRows) {
        if (!(shown & row.what)) continue;
        width = std::max({width, kit.TextWidth(row.japanese, font), kit.TextWidth(row.english, font)});
        rows += 2;
    }
    const int x = kMargin, y = kMargin;
    kit.SetBlend(kBlendAlpha, kGroundOpacity);
    kit.DrawRect(x, y, x + width + 2 * kPadding, y + rows * kRow + 2 * kPadding - (kRow - kHelpFontSize), kBlack, true);
    kit.SetBlend(kBlendNone, 0);
    int top = y + kPadding;
    for (const CNoticeRows& row : kRows) {
        if (!(shown & row.what)) continue;
        kit.DrawText(x + kPadding, top, row.japanese, kWarning, font, kBlack);
        kit.DrawText(x + kPadding, top + kRow, row.english, kWhite, font, kBlack);
        top += 2 * kRow;
    }
}
