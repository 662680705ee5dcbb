// The board's questions and keys: the offer, the name, the title's board.
#include "shell/board_play.h"

#include <ctime>

#include "game/game_main.h"
#include "kit/host_kit.h"
#include "kit/utf8.h"
#include "shell/daily_seed.h"
#include "shell/replay_recorder.h"

namespace {
// Removes the last character of UTF-8 text.
void EraseLast(std::string& text) {
    // UTF-8 continuation bytes have 10 as their top bits, so bytes are popped until one without
    // them, the character's first byte, has gone. "aé" is 61 C3 A9: A9 goes, then C3 ends the loop
    // and "a" is left. Empty text stays empty.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) return;
    }
}
}  // namespace

CBoardPlay::CBoardPlay(const CPlayerSettings& settings, const std::string& queueFolder,
                       std::unique_ptr<CHttpClient> client)
    : link(settings.scoreboard, queueFolder, std::move(client)), send(settings.send), name(settings.boardName) {}

// Without a question to ask first, the replay goes out at once if a name is known; otherwise it
// waits in pending until GiveName settles it.
void CBoardPlay::GameEnded(const std::string& replay) {
    if (send == SendMode::Never) return;
    pending = replay;
    if (send == SendMode::Ask)
        asking = Asking::Offer;
    else if (name.empty())
        asking = Asking::Name;
    else
        SendPending();
}

void CBoardPlay::SendPending() {
    link.Send(name, pending);
    pending.clear();
}

// A question on screen takes the whole frame's input, so B cannot open the table behind it.
void CBoardPlay::HandleEvents(const CKitEvents& events, bool pressed, const CGameMain& game, CHostKit& kit) {
    if (asking == Asking::Offer) {
        // A negative clickX counts as no click point, so a press without one answers nothing.
        const bool clicked = pressed && events.clickX >= 0;
        if (events.confirmPressed || (clicked && kYes.Holds(events.clickX, events.clickY)))
            Answer(true, kit);
        else if (events.declinePressed || (clicked && kNo.Holds(events.clickX, events.clickY)))
            Answer(false, kit);
        return;
    }
    if (asking == Asking::Name) return Type(events, pressed, kit);
    if (game.state != Title) {
        // Leaving the title closes the table, so it is not still open when the title comes back.
        showBoard = false;
    } else if (events.boardPressed) {
        showBoard = !showBoard;
        // Each opening asks for the table again, by the current UTC day; closing it fetches
        // nothing.
        if (showBoard) link.FetchBoard(UtcDay(std::time(nullptr)));
    }
}

void CBoardPlay::Answer(bool yes, CHostKit& kit) {
    asking = Asking::None;
    if (!yes) {
        pending.clear();
        return;
    }
    if (!name.empty()) return SendPending();
    asking = Asking::Name;
    typed.clear();
    kit.SetTextInput(true);
}

void CBoardPlay::Type(const CKitEvents& events, bool pressed, CHostKit& kit) {
    // GameEnded can open the name question without a kit at hand, so text input is turned on here,
    // in each frame of typing.
    kit.SetTextInput(true);
    for (const char32_t c : CodePoints(events.typed)) {
        // The limit counts characters, not bytes: 16 times "é" fits although it takes 32 bytes.
        // Dropping control characters also keeps line breaks out of the name, which the queue file
        // stores on one line.
        if (c < 0x20 || c == 0x7F || static_cast<int>(CodePoints(typed).size()) >= kMostNameCharacters) continue;
        if (c == ' ' && typed.empty()) continue;  // a name starts with no space
        AppendUtf8(typed, c);
    }
    if (events.erasePressed) EraseLast(typed);
    if (events.leaveFullScreenPressed) return GiveName("", kit);  // Esc: nothing sent
    while (!typed.empty() && typed.back() == ' ' && pressed) typed.pop_back();
    // Trailing spaces are cut only on a press, so that "Ann Lee" can be typed through its space. A
    // press with nothing typed leaves the question open.
    if (pressed && !typed.empty()) GiveName(typed, kit);  // Enter (or a click) with a name
}

void CBoardPlay::GiveName(const std::string& given, CHostKit& kit) {
    // Callers outside the typing may come when no name is asked for; there is then no game to
    // send.
    if (asking != Asking::Name) return;
    asking = Asking::None;
    kit.SetTextInput(false);
    if (!IsBoardName(given)) {
        pending.clear();
        return;
    }
    name = given;
    SendPending();
}

void CBoardPlay::AfterFrame(const CGameMain& game) {
    link.Poll();
    // A name the board does not take is not kept: the next game sent asks for another.
    const CBoardSend& sent = link.LastSend();
    // Only a reason beginning with these words clears the name; a game refused for something else
    // keeps it.
    if (sent.state == CBoardSend::State::Refused && sent.why.rfind("the name ", 0) == 0) name.clear();
    const bool end = CReplayRecorder::IsEnd(game.state);
    // True in the one frame where the end screen has just been left, which is why ended is updated
    // only after this test.
    if (ended && !end) {
        link.ClearLastSend();  // a new game: the last one's answer has been seen
        if (asking == Asking::Offer) asking = Asking::None;
    }
    ended = end;
}
