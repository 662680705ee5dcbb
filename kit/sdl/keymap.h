// Translation of SDL scancodes to the DirectInput scan codes that the kit's keyboard uses, and
// the keys that act as the left button or ask the shell for something.
#pragma once

#include <SDL.h>

#include <cstdint>

// The DirectInput code of an SDL scancode, or -1 for keys without one.
int DirectInputCode(SDL_Scancode scancode);
// Fills keys[256] (by DirectInput code) from SDL's keyboard state of count entries.
void TranslateKeyboard(const Uint8* state, int count, std::uint8_t keys[256]);

// What a key does besides its place in the keyboard state.
enum class KeyAction {
    None,
    LeftButton,
    Skip,
    Pause,
    FastForward,
    Mute,
    FullScreen,
    LeaveFullScreen,
    Quit,
    Help,
    MusicDown,
    MusicUp,
    EffectsDown,
    EffectsUp,
    Yes,
    No,
    Board,
    Daily,
    Erase
};
// The stage a key chooses to practise from, by its place on the keyboard (so a layout that
// shifts its digits chooses the same): the row's 1 to 9 and the keypad's are stages 1 to 9, 0
// stage 10; 0 for any other key, or with Alt or Ctrl held.
int PracticeStageOfKey(SDL_Scancode place, Uint16 modifiers);
// The action of a key, by its key code (the layout's letter), the modifiers held (KMOD_ bits)
// and its place on the keyboard (scancode): Space and Enter act as the left button, Alt+Enter
// and F11 switch full screen, Esc leaves it, S skips, P pauses, F fast-forwards a watched
// replay, M mutes, F1 and H show the help, Ctrl+Q quits, Y and N answer yes and no, B shows the
// score board, D starts the day's game, Backspace erases (typing). The
// volume keys go by place, whatever the layout prints on them: the two right of 0 ("-" and "="
// on a US keyboard) and the keypad's - and + step the effects, the two right of P ("[" and
// "]") the music.
KeyAction ClassifyKey(SDL_Keycode key, Uint16 modifiers, SDL_Scancode place = SDL_SCANCODE_UNKNOWN);
// Whether a key keeps its action while text is typed: the left button (Enter, not Space), full
// screen, Esc, quit and Backspace; the letters, digits and volume keys type instead.
bool ActsWhileTyping(SDL_Keycode key, KeyAction action);
