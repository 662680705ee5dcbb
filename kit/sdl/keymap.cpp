// SDL scancode to DirectInput scan code table: letters, digits, controls, arrows, F-keys; and
// the keys with an action of their own.
#include "kit/sdl/keymap.h"

namespace {
// One row of the table that ties an SDL key to its DirectInput code. DirectInputCode searches the
// rows for a single key, while TranslateKeyboard walks all of them to fill a whole keyboard
// snapshot, so a row added here reaches both.
struct CKeyPair {
    SDL_Scancode sdl;
    int code;
};

// Codes must stay within 0 to 255, because TranslateKeyboard uses them unchecked as indexes into
// its 256 entries; the highest now is 0xD3. Keys that share a base code differ by 0x80: Return is
// 0x1C and keypad Enter 0x9C.
constexpr CKeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},           {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},           {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},           {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},      {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},           {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},           {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},           {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},           {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},           {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},           {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},           {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},  {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},   {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},           {SDL_SCANCODE_V, 0x2F},           {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},           {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},    {SDL_SCANCODE_F1, 0x3B},          {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},          {SDL_SCANCODE_F4, 0x3E},          {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},          {SDL_SCANCODE_F7, 0x41},          {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},          {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_KP_ENTER, 0x9C},    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_RALT, 0xB8},        {SDL_SCANCODE_HOME, 0xC7},        {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},      {SDL_SCANCODE_LEFT, 0xCB},        {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},         {SDL_SCANCODE_DOWN, 0xD0},        {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},      {SDL_SCANCODE_DELETE, 0xD3},
};
}  // namespace

// A linear search, so an unlisted key costs a pass over the whole table.
int DirectInputCode(SDL_Scancode scancode) {
    for (const CKeyPair& key : kKeys)
        if (key.sdl == scancode) return key.code;
    // Negative, so it can't be mistaken for a code; it must be checked before it is used as an
    // index.
    return -1;
}

void TranslateKeyboard(const Uint8* state, int count, std::uint8_t keys[256]) {
    // Cleared first, so keys released since the last call, and codes without a row, read as 0.
    for (int i = 0; i < 256; ++i) keys[i] = 0;
    // The bound is tested before state is read, so a shorter array leaves the keys beyond it up.
    // With Up held, keys[0xC8] becomes 1.
    for (const CKeyPair& key : kKeys)
        if (key.sdl < count && state[key.sdl]) keys[key.code] = 1;
}

// Places are tried before key codes, so a volume key keeps its action even where the layout prints
// one of the letters below on it. With the default place no volume case matches and the key code
// alone decides.
KeyAction ClassifyKey(SDL_Keycode key, Uint16 modifiers, SDL_Scancode place) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // With Alt or Ctrl held the volume keys are passed over and the key code decides. Shift isn't
    // looked at, so Shift with "=" still raises the effects.
    if (!alt && !ctrl) {
        switch (place) {
            case SDL_SCANCODE_MINUS:
            case SDL_SCANCODE_KP_MINUS: return KeyAction::EffectsDown;
            case SDL_SCANCODE_EQUALS:
            case SDL_SCANCODE_KP_PLUS: return KeyAction::EffectsUp;
            case SDL_SCANCODE_LEFTBRACKET: return KeyAction::MusicDown;
            case SDL_SCANCODE_RIGHTBRACKET: return KeyAction::MusicUp;
            default: break;
        }
    }
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Alt is tested first, so Ctrl+Alt+Enter also switches full screen, while Ctrl+Enter
            // does nothing.
            if (alt) return KeyAction::FullScreen;
            return ctrl ? KeyAction::None : KeyAction::LeftButton;
        case SDLK_SPACE: return alt || ctrl ? KeyAction::None : KeyAction::LeftButton;
        // F11, F1, Esc and Backspace act whatever modifiers are held, unlike the letters.
        case SDLK_F11: return KeyAction::FullScreen;
        case SDLK_F1: return KeyAction::Help;
        case SDLK_h: return alt || ctrl ? KeyAction::None : KeyAction::Help;
        case SDLK_ESCAPE: return KeyAction::LeaveFullScreen;
        // The one letter that needs a modifier: Q alone and Ctrl+Alt+Q both give None.
        case SDLK_q: return ctrl && !alt ? KeyAction::Quit : KeyAction::None;
        case SDLK_s: return alt || ctrl ? KeyAction::None : KeyAction::Skip;
        case SDLK_m: return alt || ctrl ? KeyAction::None : KeyAction::Mute;
        case SDLK_p: return alt || ctrl ? KeyAction::None : KeyAction::Pause;
        case SDLK_f: return alt || ctrl ? KeyAction::None : KeyAction::FastForward;
        case SDLK_y: return alt || ctrl ? KeyAction::None : KeyAction::Yes;
        case SDLK_n: return alt || ctrl ? KeyAction::None : KeyAction::No;
        case SDLK_b: return alt || ctrl ? KeyAction::None : KeyAction::Board;
        case SDLK_d: return alt || ctrl ? KeyAction::None : KeyAction::Daily;
        case SDLK_BACKSPACE: return KeyAction::Erase;
        default: return KeyAction::None;
    }
}

// 0 means no stage, which is why the 0 key has to give 10.
int PracticeStageOfKey(SDL_Scancode place, Uint16 modifiers) {
    if (modifiers & (KMOD_ALT | KMOD_CTRL)) return 0;
    // SDL numbers the row's 1 ... 9, 0 and the keypad's 1 ... 9, 0 one after the other.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_0) return place - SDL_SCANCODE_1 + 1;
    // The keypad's 0 comes right after its 9, so it is nine places past KP_1 and gives 9 + 1 = 10.
    if (place >= SDL_SCANCODE_KP_1 && place <= SDL_SCANCODE_KP_0) return place - SDL_SCANCODE_KP_1 + 1;
    return 0;
}

// Expects the action ClassifyKey gave for the same key; the key itself is needed only where two
// keys share an action and one of them types a character.
bool ActsWhileTyping(SDL_Keycode key, KeyAction action) {
    switch (action) {
        // Both Enter and Space give LeftButton, but Space has to type a blank.
        case KeyAction::LeftButton: return key != SDLK_SPACE;
        case KeyAction::FullScreen:
        case KeyAction::LeaveFullScreen:
        case KeyAction::Quit:
        case KeyAction::Erase: return true;
        // H also gives Help, but it types its letter here.
        case KeyAction::Help: return key == SDLK_F1;
        // Covers None too, so a key without an action stays without one.
        default: return false;
    }
}
