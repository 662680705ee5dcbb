// The help card's rows and layout, and the story's skip hint, in the kit's rectangles and the
// game's face.
#include "shell/help.h"

#include <algorithm>
#include <cstdint>

#include "kit/host_kit.h"

namespace {
// Paints two overlays onto whatever the back buffer already holds, measuring text in pixels
// through the kit. The card keeps nothing between calls: it measures the control rows for their
// column widths, then draws them while y moves down from the card's top. The hint does keep state,
// two flags that give it a single showing. Both lay a translucent black ground first and their
// text after it, since later drawing covers earlier.
const std::uint32_t kBlack = CKit::Colour(0, 0, 0);
const std::uint32_t kWhite = CKit::Colour(255, 255, 255);
const std::uint32_t kTitleColour = CKit::Colour(255, 220, 120);
const std::uint32_t kBorderColour = CKit::Colour(255, 200, 80);
constexpr int kCardOpacity = 224;
constexpr int kCardLeft = 36, kCardTop = 36, kCardRight = kScreenWidth - 36, kCardBottom = kScreenHeight - 36;
constexpr int kRow = 24;        // a row of text: the font's 18 and a little air
constexpr int kColumnGap = 18;  // between a control and its meanings

struct CControlRow {
    const char* keys;
    const char* japanese;
    const char* english;
};

// The Japanese is spelt in bytes, so the encoding this source is saved in cannot change it. A hex
// escape swallows any hex digits that follow, so split the literal before text starting with 0-9
// or A-F.
const CControlRow kControls[] = {
    {"Click / Space / Enter", "\x8E\x7E\x82\xDF\x82\xE9\x81\x45\x90\x69\x82\xDE", "stop, go on"},  // 止める・進む
    {"Right click / S", "\x82\xA8\x98\x62\x82\xF0\x82\xC6\x82\xCE\x82\xB7", "skip the story"},     // お話をとばす
    {"P", "\x88\xEA\x8E\x9E\x92\xE2\x8E\x7E", "pause"},                                            // 一時停止
    {"M", "\x8F\xC1\x89\xB9", "mute"},                                                             // 消音
    {"-  =", "\x8C\xF8\x89\xCA\x89\xB9\x82\xCC\x89\xB9\x97\xCA", "effects volume"},                // 効果音の音量
    {"[  ]", "\x89\xB9\x8A\x79\x82\xCC\x89\xB9\x97\xCA", "music volume"},                          // 音楽の音量
    {"F11 / Alt+Enter", "\x91\x53\x89\xE6\x96\xCA", "full screen"},                                // 全画面
    {"Ctrl+Q", "\x8F\x49\x97\xB9", "quit"},                                                        // 終了
    {"1 ... 0", "\x82\xEA\x82\xF1\x82\xB5\x82\xE3\x82\xA4", "practise a stage"},                   // れんしゅう
    {"F1 / H", "\x82\xB1\x82\xCC\x90\xE0\x96\xBE", "this help"},                                   // この説明
};

// "あそびかた", "How to play"; the rule; how to close the card.
const char* const kTitle = "\x82\xA0\x82\xBB\x82\xD1\x82\xA9\x82\xBD  How to play";
// "レシピの材料で止めて、そろったらコンロで料理！"
const char* const kRuleJapanese =
    "\x83\x8C\x83\x56\x83\x73\x82\xCC\x8D\xDE\x97\xBF\x82\xC5\x8E\x7E\x82\xDF\x82\xC4\x81\x41\x82\xBB\x82\xEB\x82\xC1"
    "\x82\xBD\x82\xE7\x83\x52\x83\x93\x83\x8D\x82\xC5\x97\xBF\x97\x9D\x81\x49";
const char* const kRuleEnglish = "Stop on what the recipe needs, then on a stove to cook.";
// "クリックかキーで閉じる"
const char* const kClose =
    "\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xA9\x83\x4C\x81\x5B\x82\xC5\x95\xC2\x82\xB6\x82\xE9  Click or press a key to close";
// "Sか右クリックでお話をとばせます"
const char* const kSkipHint =
    "S\x82\xA9\x89\x45\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5\x82\xA8\x98\x62\x82\xF0\x82\xC6\x82\xCE\x82\xB9\x82\xDC\x82\xB7"
    "  S or right click: skip the story";

// A negative width from the kit counts as 0, so it cannot pull a column or a centred line out of
// place.
int Width(CHostKit& kit, const char* text, int font) { return std::max(0, kit.TextWidth(text, font)); }

void DrawCentred(CHostKit& kit, int y, const char* text, std::uint32_t colour, int font) {
    kit.DrawText((kScreenWidth - Width(kit, text, font)) / 2, y, text, colour, font, kBlack);
}

// The blend is put back to none because it would otherwise still apply to the border and text
// drawn next.
void DrawGround(CHostKit& kit, int x1, int y1, int x2, int y2, int opacity) {
    kit.SetBlend(kBlendAlpha, opacity);
    kit.DrawRect(x1, y1, x2, y2, kBlack, true);
    kit.SetBlend(kBlendNone, 0);
}
}  // namespace

void DrawHelpCard(CHostKit& kit, int font) {
    DrawGround(kit, kCardLeft, kCardTop, kCardRight, kCardBottom, kCardOpacity);
    for (int k = 0; k < 2; ++k)
        kit.DrawRect(kCardLeft + k, kCardTop + k, kCardRight - k, kCardBottom - k, kBorderColour, false);
    // With the card's top at 36, the title falls at 52, the rule at 86 and 110, and the controls
    // start at 148. Ten rows of 24 end at 388; another row must still clear the closing line.
    int y = kCardTop + 16;
    DrawCentred(kit, y, kTitle, kTitleColour, font);
    y += kRow + 10;
    DrawCentred(kit, y, kRuleJapanese, kWhite, font);
    y += kRow;
    DrawCentred(kit, y, kRuleEnglish, kWhite, font);
    y += kRow + 14;
    // Three columns as wide as their widest entries, centred on the card together.
    int keys = 0, japanese = 0, english = 0;
    // All rows are measured before any is drawn, because the left edge depends on the three final
    // widths.
    for (const CControlRow& row : kControls) {
        keys = std::max(keys, Width(kit, row.keys, font));
        japanese = std::max(japanese, Width(kit, row.japanese, font));
        english = std::max(english, Width(kit, row.english, font));
    }
    // Widths of 200, 100 and 150 make a block of 486 with its two gaps; the columns then start at
    // left, left + 218 and left + 336.
    const int left = (kScreenWidth - (keys + japanese + english + 2 * kColumnGap)) / 2;
    for (const CControlRow& row : kControls) {
        kit.DrawText(left, y, row.keys, kTitleColour, font, kBlack);
        kit.DrawText(left + keys + kColumnGap, y, row.japanese, kWhite, font, kBlack);
        kit.DrawText(left + keys + japanese + 2 * kColumnGap, y, row.english, kWhite, font, kBlack);
        y += kRow;
    }
    // Placed from the card's bottom, not from y, so it stays put when rows are added.
    DrawCentred(kit, kCardBottom - 16 - kRow, kClose, kTitleColour, font);
}

// Must also be called when firstStoryPage is false, as that is how it notices the page has gone.
void CStoryHint::Draw(CHostKit& kit, int font, bool firstStoryPage) {
    if (done) return;
    if (!firstStoryPage) {
        // Before the page has been up, shown is false and the hint stays pending; afterwards this
        // ends it for good.
        done = shown;
        return;
    }
    shown = true;
    // On a band of its own over the ring's bottom row, below the dialogue window.
    const int width = Width(kit, kSkipHint, font);
    const int x = (kScreenWidth - width) / 2, y = kScreenHeight - 34;
    DrawGround(kit, x - 10, y - 6, x + width + 10, y + kHelpFontSize + 6, 176);
    kit.DrawText(x, y, kSkipHint, kWhite, font, kBlack);
}
