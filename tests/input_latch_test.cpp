// The left button's latch: quick taps are never lost between reads, held buttons read as before;
// on its own and in the SDL kit fed with real SDL events (SDL_PushEvent), with the window events
// and the wait for an event.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "kit/press_latch.h"
#include "kit/sdl/sdl_kit.h"

namespace {

// Runs a script of events and reads: 'd' down, 'u' up, '.' a read; returns the answers of the
// reads as '1' (reported down) or '0'.
std::string RunLatch(const std::string& script) {
    // The latch is told of presses, while the button's present state is kept apart in held and
    // handed over at each read. A script ending in reads without events shows whether anything is
    // left over.
    CPressLatch latch;
    bool held = false;
    std::string answers;
    for (char c : script) {
        if (c == 'd') {
            latch.Down();
            held = true;
        } else if (c == 'u') {
            // A release is not announced to the latch; it learns of it from the next Read(false).
            // In "du." the read therefore gets false, yet must answer 1 because the press before
            // it has not been reported.
            held = false;
        } else {
            answers += latch.Read(held) ? '1' : '0';
        }
    }
    return answers;
}

TEST(PressLatchTest, ReportsEveryPressOnce) {
    // Between two reported presses the answers must hold a 0, or the reader would take them for
    // one long press. In "d..ud..u." the reads give 1, 1, then 0 for the change although the
    // button is down again, then 1, and 0 after the last release. In "dudududu........" four taps
    // come before the first read and three are answered, at reads 1, 3 and 5.
    struct CCase {
        const char* name;
        const char* script;
        const char* answers;
    } const cases[] = {
        {"nothing", "...", "000"},
        {"down and up before one read", "du...", "100"},
        {"quick clicks in successive reads", "du.du.du....", "101010"},
        {"held for three reads", "d...u..", "11100"},
        {"released and pressed again before a read", "d..ud..u.", "11010"},
        {"a tap while the last press is still reported", "d.udu...", "1010"},
        {"two taps before one read", "dudu....", "1010"},
        {"a storm of taps is cut to three", "dudududu........", "10101000"},
    };
    // Comparing the whole answer string catches a press reported late or twice as well as one that
    // is lost.
    for (const CCase& c : cases) EXPECT_EQ(RunLatch(c.script), c.answers) << c.name;
}

// The SDL kit under the offscreen driver, with button, key and gamepad events pushed into SDL's
// queue as a desktop would deliver them.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test's body, so no test pushes events to
        // a kit that did not start; TearDown still runs.
        ASSERT_EQ(kit.Start(), 0);
        kit.SetPacing(false);
    }
    void TearDown() override { kit.Shutdown(); }

    static void PushButton(Uint32 type, Uint8 button) {
        // Zeroed first, so that fields not set below are 0 and not stray bytes. SDL_PushEvent
        // copies the event into the queue, which lets this local one go at return. Pushing does
        // not change SDL's own record of which buttons and keys are down, so the kit has to follow
        // the events themselves.
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        SDL_PushEvent(&event);
    }
    static void PushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        // The place is looked up from the key, so both agree as on the current layout. Code that
        // goes by place and code that goes by key see the same press.
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        // Modifiers travel inside the event. No Ctrl or Alt key event is pushed, and
        // SDL_GetModState would not show them.
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    // A key pressed at a place of the keyboard whose layout prints another key there.
    static void PushKeyAt(SDL_Scancode place, SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        // Here place and key are given separately and may disagree, which PushKey cannot express.
        event.key.keysym.scancode = place;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void PushPadButton(Uint32 type, Uint8 button, SDL_JoystickID pad = 3) {
        SDL_Event event{};
        event.type = type;
        // Press and release use the same default pad number, so that a release matches the press
        // before it.
        event.cbutton.which = pad;
        event.cbutton.button = button;
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
    // One frame's read, as the frame loop does it: events first, then the buttons.
    bool LeftInFrame() {
        // The queue must be emptied before the buttons are asked, or a press would show one frame
        // late. Each call also uses up one read of the latch, so a test must call it exactly once
        // for each frame it means to play.
        kit.ProcessMessages();
        return (kit.MouseButtons() & kMouseLeft) != 0;
    }

    CSdlKit kit;
};

TEST_F(SdlInputTest, QuickClickInOneFrameIsSeenOnce) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    // Both events are handled before this read, so the button is already up again; only a
    // remembered press can make it true.
    EXPECT_TRUE(LeftInFrame());
    EXPECT_FALSE(LeftInFrame());
}

TEST_F(SdlInputTest, QuickClicksInSuccessiveFramesAreEachSeen) {
    std::vector<bool> seen;
    for (int frame = 0; frame < 2; ++frame) {
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        seen.push_back(LeftInFrame());
    }
    // Two more frames without events let the waiting click come out. The four reads are: the first
    // click, the gap while the second is held back, the second click, then nothing.
    for (int frame = 0; frame < 2; ++frame) seen.push_back(LeftInFrame());
    // The second click waits one frame so that the game sees the button up in between.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlInputTest, HeldButtonStaysDownUntilReleased) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    EXPECT_TRUE(LeftInFrame());
    // No new event comes before this read or the next: the answer rests on the button still being
    // held, not on a fresh press.
    EXPECT_TRUE(LeftInFrame());
    EXPECT_TRUE(LeftInFrame());
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_FALSE(LeftInFrame());
}

TEST_F(SdlInputTest, SpaceEnterAndPadAActAsTheLeftButton) {
    struct CSource {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing; they can call
        // the push helpers without a fixture object because those are static.
        void (*down)();
        void (*up)();
    } const sources[] = {
        {"space", [] { PushKey(SDL_KEYDOWN, SDLK_SPACE); }, [] { PushKey(SDL_KEYUP, SDLK_SPACE); }},
        {"enter", [] { PushKey(SDL_KEYDOWN, SDLK_RETURN); }, [] { PushKey(SDL_KEYUP, SDLK_RETURN); }},
        {"keypad enter", [] { PushKey(SDL_KEYDOWN, SDLK_KP_ENTER); }, [] { PushKey(SDL_KEYUP, SDLK_KP_ENTER); }},
        {"pad A", [] { PushPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A); },
         [] { PushPadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A); }},
    };
    // A quick tap comes first and then a hold, since the two take different ways: a remembered
    // press and a held state. Each round ends released and with a false read, so the next source
    // starts with nothing held or waiting.
    for (const CSource& source : sources) {
        source.down();
        source.up();
        EXPECT_TRUE(LeftInFrame()) << source.name << ": a quick tap";
        EXPECT_FALSE(LeftInFrame()) << source.name;
        source.down();
        EXPECT_TRUE(LeftInFrame()) << source.name << ": held";
        EXPECT_TRUE(LeftInFrame()) << source.name << ": held";
        source.up();
        EXPECT_FALSE(LeftInFrame()) << source.name << ": released";
    }
}

TEST_F(SdlInputTest, KeysThatAreNotAClick) {
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(LeftInFrame()) << "Alt+Enter switches full screen";
    // Read after LeftInFrame, whose ProcessMessages call took the key events off the queue.
    EXPECT_TRUE(kit.ReadEvents().fullScreenPressed);
    PushPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    PushKey(SDL_KEYDOWN, SDLK_a);
    EXPECT_FALSE(LeftInFrame()) << "other keys and pad buttons";
    // Holding Space while the mouse clicks keeps the button down; it goes up with the last.
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    // The repeat must count neither as a second press nor as a second holder: the single release
    // further down has to bring the button up.
    PushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, true);
    EXPECT_TRUE(LeftInFrame());
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    // The mouse's release ends only the mouse's hold. The click made meanwhile causes no gap here,
    // and the false read after Space goes up shows that it was not left waiting either.
    EXPECT_TRUE(LeftInFrame()) << "still held by Space";
    PushKey(SDL_KEYUP, SDLK_SPACE);
    EXPECT_FALSE(LeftInFrame());
}

TEST_F(SdlInputTest, ShellKeysAndWindowEventsAreReportedOnce) {
    struct CCase {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
        // A pointer to member lets each row name the flag it expects, so one loop serves all the
        // keys.
        bool CKitEvents::*event;
    } const cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, &CKitEvents::fullScreenPressed},
        {"Alt+Enter", SDLK_RETURN, KMOD_RALT, &CKitEvents::fullScreenPressed},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, &CKitEvents::leaveFullScreenPressed},
        {"M", SDLK_m, KMOD_NONE, &CKitEvents::mutePressed},
        {"S", SDLK_s, KMOD_NONE, &CKitEvents::skipPressed},
        {"P", SDLK_p, KMOD_NONE, &CKitEvents::pausePressed},
        {"F", SDLK_f, KMOD_NONE, &CKitEvents::fastForwardPressed},
        {"Ctrl+Q", SDLK_q, KMOD_LCTRL, &CKitEvents::quitPressed},
        {"F1", SDLK_F1, KMOD_NONE, &CKitEvents::helpPressed},
        {"H", SDLK_h, KMOD_NONE, &CKitEvents::helpPressed},
        {"any key", SDLK_x, KMOD_NONE, &CKitEvents::anyKeyPressed},
        {"Y", SDLK_y, KMOD_NONE, &CKitEvents::confirmPressed},
        {"N", SDLK_n, KMOD_NONE, &CKitEvents::declinePressed},
        {"B", SDLK_b, KMOD_NONE, &CKitEvents::boardPressed},
        {"D", SDLK_d, KMOD_NONE, &CKitEvents::dailyPressed},
    };
    for (const CCase& c : cases) {
        PushKey(SDL_KEYDOWN, c.key, c.modifiers);
        kit.ProcessMessages();
        // ReadEvents hands over what has gathered and clears it, so the same flag is false on the
        // second read.
        EXPECT_TRUE(kit.ReadEvents().*c.event) << c.name;
        EXPECT_FALSE(kit.ReadEvents().*c.event) << c.name << ": read once";
        // No release was pushed since the first press, so only the event's repeat field tells this
        // one from a new press.
        PushKey(SDL_KEYDOWN, c.key, c.modifiers, true);
        kit.ProcessMessages();
        EXPECT_FALSE(kit.ReadEvents().*c.event) << c.name << ": a key repeat is not a new press";
    }
    PushKey(SDL_KEYDOWN, SDLK_q);
    kit.ProcessMessages();
    EXPECT_FALSE(kit.ReadEvents().quitPressed) << "Q alone does nothing";
    PushKey(SDL_KEYDOWN, SDLK_p, KMOD_LCTRL);
    kit.ProcessMessages();
    EXPECT_FALSE(kit.ReadEvents().pausePressed) << "Ctrl+P is no pause";

    // A gamepad's other buttons: Start pauses, B (east) and Back skip; none of them clicks, and
    // their release asks for nothing.
    const struct {
        const char* name;
        SDL_GameControllerButton button;
        bool CKitEvents::*event;
    } pad[] = {
        {"Start", SDL_CONTROLLER_BUTTON_START, &CKitEvents::pausePressed},
        {"B", SDL_CONTROLLER_BUTTON_B, &CKitEvents::skipPressed},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, &CKitEvents::skipPressed},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &CKitEvents::fastForwardPressed},
    };
    for (const auto& c : pad) {
        PushPadButton(SDL_CONTROLLERBUTTONDOWN, c.button);
        EXPECT_FALSE(LeftInFrame()) << c.name;
        // Kept in a variable because a second ReadEvents would come back empty, and two checks
        // need the same answer.
        const CKitEvents down = kit.ReadEvents();
        EXPECT_TRUE(down.*c.event) << c.name;
        // The bools add up as integers: 1 means that exactly one of the three requests was made,
        // so the expected flag is not joined by another.
        EXPECT_EQ(down.pausePressed + down.skipPressed + down.fastForwardPressed, 1)
            << c.name << ": one request a button";
        PushPadButton(SDL_CONTROLLERBUTTONUP, c.button);
        kit.ProcessMessages();
        EXPECT_FALSE(kit.ReadEvents().*c.event) << c.name << ": the release asks for nothing";
    }
    PushPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);
    kit.ProcessMessages();
    const CKitEvents other = kit.ReadEvents();
    EXPECT_FALSE(other.pausePressed || other.skipPressed) << "X asks for nothing";

    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(LeftInFrame());
    EXPECT_TRUE(kit.ReadEvents().skipPressed) << "the right button skips";

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    // The same variable can be changed and pushed again because the queue holds a copy of the
    // first. Both events fall into one read, and gaining the focus must not wipe out the loss.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    kit.ProcessMessages();
    const CKitEvents events = kit.ReadEvents();
    EXPECT_TRUE(events.focusLost);
    EXPECT_TRUE(events.focusGained);
}

TEST_F(SdlInputTest, WhileTextIsTypedLettersTypeAndEnterStillPresses) {
    kit.SetTextInput(true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8 in a fixed array inside the event. The three bytes are "m"
    // and a two-byte "é", so a kit that kept only ASCII would fail the comparison below.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "m\xC3\xA9");
    SDL_PushEvent(&text);
    // These keys go down while text is being typed, and typed must still hold only what the text
    // event brought: the key events add no letters of their own.
    PushKey(SDL_KEYDOWN, SDLK_m);
    PushKey(SDL_KEYDOWN, SDLK_d);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    PushKeyAt(SDL_SCANCODE_1, SDLK_1);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, true);
    EXPECT_FALSE(LeftInFrame()) << "Space types a space";
    CKitEvents events = kit.ReadEvents();
    EXPECT_EQ(events.typed, "m\xC3\xA9");
    EXPECT_FALSE(events.mutePressed || events.dailyPressed) << "letters type, they do not act";
    EXPECT_EQ(events.practiceStage, 0);
    EXPECT_TRUE(events.erasePressed);
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    EXPECT_TRUE(LeftInFrame()) << "Enter ends the typing as the game's button";
    PushKey(SDL_KEYUP, SDLK_RETURN);
    kit.SetTextInput(false);
    // The event still holds the same text as before; with typing switched off it has to be
    // dropped, while the M key below acts as mute again.
    SDL_PushEvent(&text);
    PushKey(SDL_KEYDOWN, SDLK_m);
    kit.ProcessMessages();
    events = kit.ReadEvents();
    EXPECT_EQ(events.typed, "") << "text comes only while typing";
    EXPECT_TRUE(events.mutePressed);
}

TEST_F(SdlInputTest, AClickSaysWhereItFellInTheGamesPicture) {
    // Built by hand because PushButton leaves the position at 0, 0.
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = 300;
    event.button.y = 120;
    SDL_PushEvent(&event);
    kit.ProcessMessages();
    int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    // The sizes are divisors below and start at 0, so the test stops here if they cannot be had.
    ASSERT_TRUE(kit.WindowSizes(&width, &height, &drawableWidth, &drawableHeight));
    const CPictureFit fit = FitPicture(drawableWidth, drawableHeight, kScreenWidth, kScreenHeight);
    const CKitEvents events = kit.ReadEvents();
    // Window units become drawable pixels, the picture's offset is taken off, and the rest is
    // scaled to the game's size. With a window 800 wide, a drawable of 1600, a picture 1280 wide
    // at x 160 and a game 640 wide, 300 becomes 600, then 440, then 220. Each step multiplies
    // before dividing, so that integer division loses little.
    EXPECT_EQ(events.clickX, (300 * drawableWidth / width - fit.x) * kScreenWidth / fit.width);
    EXPECT_EQ(events.clickY, (120 * drawableHeight / height - fit.y) * kScreenHeight / fit.height);
    // The value for no click is -1, as 0 is a real column of the picture.
    EXPECT_EQ(kit.ReadEvents().clickX, -1) << "said once";
}

TEST_F(SdlInputTest, VolumeKeysStepByTheirPlaceAndRepeatWhileHeld) {
    struct CCase {
        const char* name;
        std::function<void()> press;
        int music, effects;  // the steps of one read
    } const cases[] = {
        {"- and its repeat",
         [] {
             PushKey(SDL_KEYDOWN, SDLK_MINUS);
             // Unlike the shell keys, a volume key counts its repeats: press and repeat make -2.
             PushKey(SDL_KEYDOWN, SDLK_MINUS, KMOD_NONE, true);
         },
         0, -2},
        {"=", [] { PushKey(SDL_KEYDOWN, SDLK_EQUALS); }, 0, 1},
        {"keypad - and +",
         [] {
             PushKey(SDL_KEYDOWN, SDLK_KP_MINUS);
             PushKey(SDL_KEYDOWN, SDLK_KP_PLUS);
             // One step down and two up leave 1, which shows that the steps of one read are summed
             // and not overwritten.
             PushKey(SDL_KEYDOWN, SDLK_KP_PLUS);
         },
         0, 1},
        {"[ and ]",
         [] {
             PushKey(SDL_KEYDOWN, SDLK_LEFTBRACKET);
             PushKey(SDL_KEYDOWN, SDLK_RIGHTBRACKET);
             PushKey(SDL_KEYDOWN, SDLK_RIGHTBRACKET);
         },
         1, 0},
        // A German layout prints "ü" and "ß" where a US one has "[" and "-": the place counts.
        {"the places of [ and -",
         [] {
             // SDL's codes for printing keys are their Unicode values, here ü and ß. Going by the
             // key would match nothing and leave both counts at 0.
             PushKeyAt(SDL_SCANCODE_LEFTBRACKET, 0xFC);
             PushKeyAt(SDL_SCANCODE_MINUS, 0xDF);
         },
         -1, -1},
        {"Ctrl+- and Alt+]",
         [] {
             PushKey(SDL_KEYDOWN, SDLK_MINUS, KMOD_LCTRL);
             PushKey(SDL_KEYDOWN, SDLK_RIGHTBRACKET, KMOD_LALT);
         },
         0, 0},
        {"the releases",
         [] {
             PushKey(SDL_KEYUP, SDLK_MINUS);
             PushKey(SDL_KEYUP, SDLK_RIGHTBRACKET);
         },
         0, 0},
    };
    for (const CCase& c : cases) {
        c.press();
        kit.ProcessMessages();
        const CKitEvents events = kit.ReadEvents();
        EXPECT_EQ(events.musicSteps, c.music) << c.name;
        EXPECT_EQ(events.effectsSteps, c.effects) << c.name;
        // This comes after the counts were read, because it handles messages again. It also shows
        // that no volume key is taken for the game's button.
        EXPECT_FALSE(LeftInFrame()) << c.name << ": no click";
        EXPECT_EQ(kit.ReadEvents().effectsSteps, 0) << c.name << ": read once";
    }
}

TEST_F(SdlInputTest, WindowEventsThatLoseOrRegainTheFocusOrNeedARedraw) {
    // A window shown or hidden says nothing of the focus (SDL hides and shows windows of its own
    // accord while it makes them).
    const struct {
        Uint8 event;
        bool lost, gained, redraw;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},   {SDL_WINDOWEVENT_MINIMIZED, true, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, true, false}, {SDL_WINDOWEVENT_RESTORED, false, false, true},
        {SDL_WINDOWEVENT_HIDDEN, false, false, false},      {SDL_WINDOWEVENT_SHOWN, false, false, true},
        {SDL_WINDOWEVENT_EXPOSED, false, false, true},      {SDL_WINDOWEVENT_SIZE_CHANGED, false, false, true},
        {SDL_WINDOWEVENT_MOVED, false, false, false},
    };
    // The events of opening the window would otherwise be gathered into the first row, which
    // expects no redraw.
    kit.ProcessMessages();  // what the new window had to say
    kit.ReadEvents();
    for (const auto& c : cases) {
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = c.event;
        SDL_PushEvent(&window);
        kit.ProcessMessages();
        const CKitEvents events = kit.ReadEvents();
        // All three flags are compared in each row, so an event that sets one too many fails as
        // well. The cast makes the message print a number, since a Uint8 would print as a
        // character.
        EXPECT_EQ(events.focusLost, c.lost) << static_cast<int>(c.event);
        EXPECT_EQ(events.focusGained, c.gained) << static_cast<int>(c.event);
        EXPECT_EQ(events.redrawNeeded, c.redraw) << static_cast<int>(c.event);
    }
}

TEST_F(SdlInputTest, WaitingForAnEventKeepsWhatItTook) {
    kit.ProcessMessages();  // what the new window had to say
    kit.ReadEvents();
    // The event that ends the wait is handled as ProcessMessages would have: the press and the
    // quit (which SDL also makes of SIGTERM) are not lost.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    const auto start = std::chrono::steady_clock::now();
    // The wait answers true both for an event and for a timeout, so the result alone cannot tell
    // them apart. The clock does: the timeout is 60 seconds and the next check allows fewer than
    // 10.
    EXPECT_TRUE(kit.WaitForEvent(60 * 1000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the queued press ends the wait";
    EXPECT_TRUE(LeftInFrame());
    // Without an event the wait ends with its timeout.
    EXPECT_TRUE(kit.WaitForEvent(20));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(kit.WaitForEvent(60 * 1000));
    // The wait has already taken the quit off the queue, so the kit must have remembered it for
    // ProcessMessages to answer -1 here.
    EXPECT_EQ(kit.ProcessMessages(), -1);
}

TEST_F(SdlInputTest, FocusLossForgetsHeldKeys) {
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_TRUE(LeftInFrame());
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    // No key release is ever pushed, as none would reach this window. The focus event alone has to
    // end the hold.
    EXPECT_FALSE(LeftInFrame()) << "a key let go in another window must not stay held";
}

}  // namespace
