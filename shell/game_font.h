// The game's font as loading sets it up: the content's font file registered for the process and
// the face the numbers are drawn in made the kit's default. The content checker does the same.
#pragma once

#include <string>

// Reads kFontPath through the kit's file layer, registers it and creates the numbers' font,
// making its face the default. Returns the font's handle, or -1 with why set ("it is missing",
// "it is not a font file" ...) when the file cannot be read, is over the size loading allows or
// is not a font.
int LoadGameFont(std::string* why = nullptr);

// True when the font draws the numbers' digits and every character of text: a font file cut
// short still registers, with its glyphs' outlines gone.
bool GameFontCanDraw(int font, const std::string& text);
