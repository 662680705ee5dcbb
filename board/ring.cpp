// Ring square centres: top row left to right, right column down, bottom row right to left,
// left column up.
#include "board/ring.h"

CPoint SquarePosition(std::int32_t i) {
    if (i <= 8) return {38 + 68 * i, 38};
    if (i <= 13) return {582, 68 * i - 506};
    if (i <= 22) return {1534 - 68 * i, 446};
    return {38, 1942 - 68 * i};
}
