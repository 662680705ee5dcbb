// What a stop comes to, decided from the stage alone: the rating (Great, Miss, Bad) or the
// cooked dish, and which recipe entry it collects. Pure, so it is tested without frames.
#pragma once

#include <cstdint>

#include "content/rules.h"
#include "content/stage.h"

// The ratings of a stop; 5 x the rating is the life it costs.
enum Rating : std::int32_t { Great = 0, Miss = 1, Bad = 2 };

struct CStopRating {
    std::int32_t rating = Miss;  // Great, Miss or Bad (Rating); Great also when the dish is cooked
    bool cooked = false;         // the stop cooks the dish and clears the stage
    std::int32_t collects = -1;  // the recipe entry the stop collects, -1 for none
    bool onRing = false;         // the square is one of the stage's, which the stop uses up
    std::int32_t kind = -1;      // the square's kind (kCookingSpot or an ingredient), -1 off the ring
};

// Rates a stop on square `square` of `stage`, which it does not change. The first uncollected
// recipe entry of the square's kind is collected, even on a used square; a used square is Bad;
// an unused cooking spot, once every entry is collected (counting this stop's), cooks the dish;
// a Great collects; anything else, a square the stage lacks included, is a Miss.
CStopRating RateStop(const CStage& stage, std::int32_t square);
