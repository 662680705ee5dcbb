// What the tests' X server shows: the screen's pixels and a window's place on it, read through
// Xlib (kept out of the tests' own files, whose names Xlib's macros would clash with).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// The whole screen of $DISPLAY as shown now, 0xRRGGBB row by row; false when it cannot be read.
bool ReadScreen(std::vector<std::uint32_t>& pixels, int* width, int* height);

struct CScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// Where a window (its number, as xdotool prints it) lies on the screen, its inside without the
// window manager's frame; false when there is no such window.
bool WindowOnScreen(const std::string& window, CScreenRect& rect);

}  // namespace test
