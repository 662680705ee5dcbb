// The factory of the real kit, apart from the kit's interface so that only the program's entry,
// the tools and the tests that run it name it.
#pragma once

#include <memory>

#include "kit/host_kit.h"

// Makes the real kit: an SDL window, the SDL renderer, SDL_mixer sound and SDL_ttf fonts.
std::unique_ptr<CHostKit> MakeSdlKit();
