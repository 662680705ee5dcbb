// The board's question, name, answer and table: small text on a dark ground, as the records'.
#include "shell/board_view.h"

#include <algorithm>
#include <cstdint>

#include "game/game_main.h"
#include "kit/host_kit.h"
#include "kit/sjis_table.h"
#include "shell/replay_recorder.h"

namespace {
const std::uint32_t kBlack = CKit::Colour(0, 0, 0);
const std::uint32_t kWhite = CKit::Colour(255, 255, 255);
const std::uint32_t kGold = CKit::Colour(255, 220, 120);
const std::uint32_t kButton = CKit::Colour(200, 80, 90);
constexpr int kRow = 18;
constexpr int kGroundOpacity = 192;
// The end screen's lines start here, above the game's own words.
constexpr int kEndTop = 60;
// The title's table: right of the score panel.
constexpr int kTableLeft = 214, kTableTop = 150, kTableRight = 630, kColumn = 208;

// Draw this before the text it lies under. Blending is switched off again at the end, or whatever
// is drawn next would be see-through as well.
void Ground(CHostKit& kit, int left, int top, int right, int bottom) {
    kit.SetBlend(kBlendAlpha, kGroundOpacity);
    kit.DrawRect(left, top, right, bottom, kBlack, true);
    kit.SetBlend(kBlendNone, 0);
}

// Half the text's width is taken from the middle of the screen, so the text must already be in the
// encoding the font measures and draws.
void Centred(CHostKit& kit, int font, int y, const std::string& text, std::uint32_t colour) {
    kit.DrawText(kScreenWidth / 2 - kit.TextWidth(text, font) / 2, y, text, colour, font, kBlack);
}

void Button(CHostKit& kit, int font, const CBoardPlay::CBox& box, const std::string& label) {
    kit.DrawRect(box.left, box.top, box.right, box.bottom, kButton, true);
    kit.DrawRect(box.left, box.top, box.right, box.bottom, kWhite, false);
    const int width = kit.TextWidth(label, font);
    // Left and right edge less the text's width, halved, centres the label: for "Yes" in 220 to
    // 310 with a width of 30, (530 - 30) / 2 = 250, which leaves 30 pixels on each side.
    kit.DrawText((box.left + box.right - width) / 2, box.top + 6, label, kWhite, font, kButton);
}
}  // namespace

std::string CBoardView::SendLine(const CBoardSend& sent) {
    switch (sent.state) {
        case CBoardSend::State::None: return "";
        case CBoardSend::State::Sending: return "Sending to the board...";
        case CBoardSend::State::Refused: return "The board refused this game: " + sent.why;
        case CBoardSend::State::Waiting: return "Not sent (" + sent.why + "): it will be sent at the next start";
        // The one state that needs the score is worded below the switch.
        case CBoardSend::State::Sent: break;
    }
    const std::string points = "Board: " + std::to_string(sent.score) + " points, ";
    // A rank of 0 or less means the game has no place, so the stage reached is told: "Board: 5000
    // points, stage 3 (only won games are ranked)".
    if (sent.rank <= 0) return points + "stage " + std::to_string(sent.stage) + " (only won games are ranked)";
    return points + "#" + std::to_string(sent.rank) + " of " + std::to_string(sent.of) + (sent.daily ? " today" : "");
}

// A newer notice replaces one still showing and starts the count afresh; notices do not queue up.
void CBoardView::ShowNotice(const std::string& text) {
    notice = text;
    noticeFrames = kNoticeFrames;
}

// The reference points into the cache and may die at the next call, which can clear it, so use it
// before converting another text.
const std::string& CBoardView::Sjis(const std::string& utf8) {
    auto found = converted.find(utf8);
    if (found == converted.end()) {
        // Each state of a name being typed is a new text here, so the cache is emptied once it
        // holds more than 256; what is still shown is simply converted again.
        if (converted.size() > 256) converted.clear();
        found = converted.emplace(utf8, CSjisTable::FromUtf8(utf8)).first;
    }
    return found->second;
}

// Call this once a frame, since the notice counts its time by these calls. The notice comes last,
// to lie over the table or the end screen's lines.
void CBoardView::Draw(CHostKit& kit, int font, const CGameMain& game, const CBoardPlay& board) {
    // Without a font the notice's count stands still too, so it keeps its full time for when a
    // font is there.
    if (font < 0) return;
    if (CReplayRecorder::IsEnd(game.state)) DrawEnd(kit, font, board);
    if (game.state == Title && board.ShowingBoard()) DrawTable(kit, font, board.Link().Table());
    if (noticeFrames > 0) {
        --noticeFrames;
        const std::string& text = Sjis(notice);
        const int width = std::min(kit.TextWidth(text, font), kScreenWidth - 8);
        // The ground leaves 4 pixels on either side of the text: for a width of 100 the text runs
        // from 6 to 106 and the ground from 2 to 110.
        Ground(kit, 2, kScreenHeight - kRow - 6, width + 10, kScreenHeight - 2);
        kit.DrawText(6, kScreenHeight - kRow - 4, text, kGold, font, kBlack);
    }
}

// A question takes the place of the answer line, so the last send's result shows only when nothing
// is being asked.
void CBoardView::DrawEnd(CHostKit& kit, int font, const CBoardPlay& board) {
    switch (board.Question()) {
        case CBoardPlay::Asking::Offer:
            // The ground reaches from 54 to 148, under both lines of text and the buttons at 112
            // to 140. It follows the buttons' bottom edge, but its sides are fixed and must be
            // widened by hand if the boxes move outwards.
            Ground(kit, 150, kEndTop - 6, 490, CBoardPlay::kYes.bottom + 8);
            // ボードに おくる？
            Centred(kit, font, kEndTop, "\x83\x7B\x81\x5B\x83\x68\x82\xC9 \x82\xA8\x82\xAD\x82\xE9\x81\x48", kWhite);
            Centred(kit, font, kEndTop + kRow, "Send to the board? Y / N", kWhite);
            Button(kit, font, CBoardPlay::kYes, "Yes");
            Button(kit, font, CBoardPlay::kNo, "No");
            return;
        case CBoardPlay::Asking::Name:
            Ground(kit, 120, kEndTop - 6, 520, kEndTop + 4 * kRow + 4);
            // なまえ
            Centred(kit, font, kEndTop, "\x82\xC8\x82\xDC\x82\xA6 / Your name on the board:", kWhite);
            // The typed name is UTF-8 and is converted, unlike the literals around it, which are
            // in the font's encoding already. The underscore marks where typing goes on.
            Centred(kit, font, kEndTop + kRow + 4, Sjis(board.Typed()) + "_", kGold);
            Centred(kit, font, kEndTop + 3 * kRow, "Enter: send   Esc: do not send", kWhite);
            return;
        case CBoardPlay::Asking::None: break;
    }
    // No question is open here. An empty line means nothing was sent, and then no ground is drawn
    // either.
    const std::string line = SendLine(board.Link().LastSend());
    if (line.empty()) return;
    const std::string& text = Sjis(line);
    const int width = std::min(kit.TextWidth(text, font), kScreenWidth - 16);
    Ground(kit, kScreenWidth / 2 - width / 2 - 6, kEndTop - 4, kScreenWidth / 2 + width / 2 + 6, kEndTop + kRow);
    Centred(kit, font, kEndTop, text, kGold);
}

void CBoardView::DrawTable(CHostKit& kit, int font, const CBoardTable& table) {
    const int rows = 1 + CBoardLink::kTopRuns;
    // Counts a row for the title, one for the headings and kTopRuns for the entries. The size is
    // the same in every state, so the panel does not jump when the answer arrives.
    Ground(kit, kTableLeft, kTableTop, kTableRight, kTableTop + (rows + 1) * kRow + 8);
    const int x = kTableLeft + 8;
    int y = kTableTop + 4;
    kit.DrawText(x, y, "Score board (B: close)", kGold, font, kBlack);
    y += kRow;
    // A table not yet asked for reads as loading too.
    if (table.state == CBoardTable::State::Loading || table.state == CBoardTable::State::None) {
        kit.DrawText(x, y + kRow, "Loading...", kWhite, font, kBlack);
        return;
    }
    if (table.state == CBoardTable::State::Offline) {
        kit.DrawText(x, y + kRow, "Offline", kWhite, font, kBlack);
        kit.DrawText(x, y + 2 * kRow, Sjis(table.why), kWhite, font, kBlack);
        return;
    }
    // Starts from the same y on each call and moves only its own row, so both columns line up.
    const auto column = [&](int left, const char* heading, const std::vector<CBoardEntry>& entries) {
        int row = y;
        kit.DrawText(left, row, heading, kGold, font, kBlack);
        for (const CBoardEntry& entry : entries) {
            row += kRow;
            const std::string place = std::to_string(entry.rank) + ". ";
            kit.DrawText(left, row, place + Sjis(entry.name), kWhite, font, kBlack);
            const std::string score = std::to_string(entry.score);
            // Scores end at one right edge, 14 pixels short of the next column: with left at 222
            // they end at 416, and the second column starts at 430.
            kit.DrawText(left + kColumn - 14 - kit.TextWidth(score, font), row, score, kWhite, font, kBlack);
        }
        // With no entries row is still the heading's, so this text takes the first entry's place.
        if (entries.empty()) kit.DrawText(left, row + kRow, "No won games yet", kWhite, font, kBlack);
    };
    column(x, "All time", table.all);
    column(x + kColumn, "Today", table.today);
}
