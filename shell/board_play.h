// The score board in the game: after a finished game, "Send to the board? Y / N" (or sending at
// once, or nothing, as the send setting says), the name typed the first time, what the board
// answered on the end screen, and B on the title for the board's top runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/board_link.h"
#include "shell/player_settings.h"

class CGameMain;
class CHostKit;
struct CKitEvents;

class CBoardPlay {
public:
    // With the player's board settings (an address must be set), runs waiting in queueFolder.
    CBoardPlay(const CPlayerSettings& settings, const std::string& queueFolder,
               std::unique_ptr<CHttpClient> client = MakeHttpClient());

    enum class Asking { None, Offer, Name };
    // Where the offer's answers are, in the game's pixels: "Yes" and "No".
    struct CBox {
        int left, top, right, bottom;
        bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };
    static constexpr CBox kYes{220, 112, 310, 140}, kNo{330, 112, 420, 140};
    // The longest name typed, in characters (as the board takes it).
    static constexpr int kMostNameCharacters = 16;

    // Starts sending the runs earlier starts left waiting (none when the player sends nothing).
    void Start() {
        if (send != SendMode::Never) link.SendQueued();
    }
    // A finished game (never a practice or a watched one) was kept as replay: asks, sends or
    // leaves it as the send setting says.
    void GameEnded(const std::string& replay);
    // Whether the scene must not see the left button this frame: a question is on screen.
    bool HoldsClicks() const { return asking != Asking::None; }
    // The frame's input before the scene's frame: the question's keys, its buttons clicked
    // (pressed: the left button went down, at the events' click point), typing, B on the title.
    void HandleEvents(const CKitEvents& events, bool pressed, const CGameMain& game, CHostKit& kit);
    // Takes the board's answers (forgetting a name the board refused); forgets the last game's
    // once a new game has started.
    void AfterFrame(const CGameMain& game);

    // The name given by other means than typing in the game (the page's own field), as Enter
    // gives the name typed: the game asked about is sent under it. Empty: nothing is sent.
    void GiveName(const std::string& given, CHostKit& kit);

    Asking Question() const { return asking; }
    const std::string& Name() const { return name; }    // UTF-8
    const std::string& Typed() const { return typed; }  // the name being typed, UTF-8
    bool ShowingBoard() const { return showBoard; }
    const CBoardLink& Link() const { return link; }
    // What the player is to be told (see CBoardLink::TakeMessages).
    std::vector<std::string> TakeMessages() { return link.TakeMessages(); }

private:
    void Answer(bool yes, CHostKit& kit);
    void Type(const CKitEvents& events, bool pressed, CHostKit& kit);
    void SendPending();

    CBoardLink link;
    SendMode send;
    std::string name;
    Asking asking = Asking::None;
    std::string pending;  // the replay of the game asked about
    std::string typed;
    bool showBoard = false;
    bool ended = false;  // the game on screen has ended (its send state belongs to it)
};
