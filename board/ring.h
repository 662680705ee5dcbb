// The ring's geometry: 28 squares, 68 pixels apart, clockwise round the screen's edges from
// the top-left corner.
#pragma once

#include <cstdint>

struct CPoint {
    std::int32_t x = 0, y = 0;
};

// The centre of square i, in screen pixels. 28 gives the place of square 0.
CPoint SquarePosition(std::int32_t i);
