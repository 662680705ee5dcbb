// The browser has no system fonts the kit can open and no fontconfig: faces come only from the
// fonts registered from memory, known by the family names of their name tables.
#include "kit/sdl/system_fonts.h"

CFaceSource FindSystemJapaneseFace() { return CFaceSource(); }

CFaceSource FindSystemFace(const std::string& family) {
    (void)family;
    return CFaceSource();
}

void ReleaseSystemFonts() {}

std::vector<std::string> FaceFamilies(FT_Face face, long index) {
    (void)index;
    return NameTableFamilies(face);
}
