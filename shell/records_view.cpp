// The records' and practice's rows on the title and what a game beat on its end screen: small
// text on a dark ground, where it covers none of what the scene draws there.
#include "shell/records_view.h"

#include <algorithm>
#include <cstdint>

#include "game/game_main.h"
#include "kit/host_kit.h"

namespace {
const std::uint32_t kBlack = CKit::Colour(0, 0, 0);
const std::uint32_t kWhite = CKit::Colour(255, 255, 255);
const std::uint32_t kGold = CKit::Colour(255, 220, 120);
constexpr int kRow = CRecordsView::kFontSize + 4;
constexpr int kPadding = 6;
constexpr int kGroundOpacity = 176;
// The title's rows: centred between the score panel (to x 200) and the cook's apron (from x 500),
// above the screen's bottom edge.
constexpr int kTitleCentre = 348, kTitleBottom = 474;
// The end screens' rows: under the play-again prompt (game over) or the dialogue box (all clear).
constexpr int kGameOverTop = 416, kAllClearTop = 404;

struct CRow {
    std::string text;
    std::uint32_t colour;
};

// Rows centred on x, the first at top, on one dark ground.
void DrawRows(CHostKit& kit, int font, int centre, int top, const std::vector<CRow>& rows) {
    int width = 0;
    for (const CRow& row : rows) width = std::max(width, kit.TextWidth(row.text, font));
    const int left = centre - width / 2;
    kit.SetBlend(kBlendAlpha, kGroundOpacity);
    kit.DrawRect(left - kPadding, top - kPadding / 2, left + width + kPadding,
                 top + static_cast<int>(rows.size()) * kRow + kPadding / 2, kBlack, true);
    kit.SetBlend(kBlendNone, 0);
    int y = top;
    for (const CRow& row : rows) {
        kit.DrawText(centre - kit.TextWidth(row.text, font) / 2, y, row.text, row.colour, font, kBlack);
        y += kRow;
    }
}

// "ステージ N", in the Shift-JIS of the game's text.
std::string StageJapanese(int stage) { return "\x83\x58\x83\x65\x81\x5B\x83\x57 " + std::to_string(stage); }
}  // namespace

void CRecordsView::ShowNotReached(int stage) {
    notReached = stage;
    notReachedFrames = kNotReachedFrames;
}

std::string CRecordsView::NoticeText() const {
    return notReachedFrames > 0 ? "Reach stage " + std::to_string(notReached) + " first" : "";
}

void CRecordsView::Draw(CHostKit& kit, int font, const CGameMain& game) {
    const bool title = game.state == Title;
    if (!title) notReachedFrames = 0;
    if (font < 0) return;
    if (title) DrawTitle(kit, font, game.practiceChoice);
    const bool endShown = (game.state == GameOver && game.frameCount > kGameOverPressFrames) ||
                          (game.state == AllClear && game.frameCount > kAllClearPressFrames);
    if (endShown && !beaten.empty()) DrawBeaten(kit, font, game.state == GameOver ? kGameOverTop : kAllClearTop);
    if (notReachedFrames > 0) --notReachedFrames;
}

void CRecordsView::DrawTitle(CHostKit& kit, int font, int choice) {
    std::vector<CRow> rows;
    for (const std::string& line : titleLines) rows.push_back({line, kWhite});
    if (choice > 0) {
        // れんしゅう: ステージ 5
        rows.push_back({"\x82\xEA\x82\xF1\x82\xB5\x82\xE3\x82\xA4: " + StageJapanese(choice), kGold});
        rows.push_back({"Practice stage " + std::to_string(choice) + ": click or A", kGold});
    } else {
        rows.push_back({"1-0: \x82\xEA\x82\xF1\x82\xB5\x82\xE3\x82\xA4 \x81\x45 practice", kGold});  // れんしゅう
    }
    if (notReachedFrames > 0) {
        // まず ステージ 9 まで いこう
        rows.push_back(
            {"\x82\xDC\x82\xB8 " + StageJapanese(notReached) + " \x82\xDC\x82\xC5\x82\xA2\x82\xB1\x82\xA4", kGold});
        rows.push_back({NoticeText(), kGold});
    }
    DrawRows(kit, font, kTitleCentre, kTitleBottom - static_cast<int>(rows.size()) * kRow, rows);
}

void CRecordsView::DrawBeaten(CHostKit& kit, int font, int top) {
    std::vector<CRow> rows;
    for (std::size_t i = 0; i + 1 < beaten.size(); i += 2) rows.push_back({beaten[i] + "  " + beaten[i + 1], kGold});
    DrawRows(kit, font, kScreenWidth / 2, top, rows);
}
