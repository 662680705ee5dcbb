// The browser has no system fonts the kit can open and no fontconfig: faces come only from the
// fonts registered from memory.
#include "kit/sdl/system_fonts.h"

CFaceSource FindSystemJapaneseFace() { return CFaceSource(); }

CFaceSource FindSystemFace(const std::string& family) {
    (void)family;
    return CFaceSource();
}

void ReleaseSystemFonts() {}
