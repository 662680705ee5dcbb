// The system's fonts as the SDL kit's face lookup sees them: fontconfig's on Linux
// (kit/sdl/system_fonts.cpp); none in the browser and Windows builds (kit/sdl/system_fonts_none.cpp),
// which draw only the fonts registered from memory.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "kit/sdl/font_faces.h"

// The system's default Japanese face: the best match for "sans-serif:lang=ja", kept only when it
// really has kanji. Not Valid when there is none.
CFaceSource FindSystemJapaneseFace();
// A system face of exactly this family name (ASCII case ignored), or a source that is not Valid.
CFaceSource FindSystemFace(const std::string& family);
// Releases what the lookups loaded (fontconfig's configuration and caches); the next lookup
// loads it again.
void ReleaseSystemFonts();
// The family names of a face's name table read with FreeType alone (typographic and legacy
// family names, Unicode and Windows entries in any language, Macintosh Roman ones in ASCII),
// each once: what a registered font is known by. Fontconfig reads the same names, but its
// query also walks every glyph, a millisecond for a Japanese font.
std::vector<std::string> NameTableFamilies(FT_Face face);
