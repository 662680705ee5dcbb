// No system fonts (the browser build, which cannot open any, and Windows, which draws with the
// game's own font everywhere): faces come only from the fonts registered from memory.
#include "kit/sdl/system_fonts.h"

CFaceSource FindSystemJapaneseFace() { return CFaceSource(); }

CFaceSource FindSystemFace(const std::string& family) {
    (void)family;
    return CFaceSource();
}

void ReleaseSystemFonts() {}
