// Translation of SDL scancodes to the DirectInput scan codes that the kit's keyboard uses.
#pragma once

#include <SDL.h>

#include <cstdint>

// The DirectInput code of an SDL scancode, or -1 for keys without one.
int DirectInputCode(SDL_Scancode scancode);
// Fills keys[256] (by DirectInput code) from SDL's keyboard state of count entries.
void TranslateKeyboard(const Uint8* state, int count, std::uint8_t keys[256]);
