// The numbers the game's rules rest on, each named once. The content generator reads them from
// this file (tools/rules.py), so the shipped stage table and script always fit them.
#pragma once

#include <cstdint>

// Stages in a game; the stage table must hold at least this many.
constexpr std::int32_t kStages = 10;
// Pages of the opening story: script events 0 to kStoryPages - 1.
constexpr std::int32_t kStoryPages = 11;
// The script event holding stage i's messages is kFirstStageEvent + i.
constexpr std::int32_t kFirstStageEvent = kStoryPages;
// Events the script must hold for a whole game.
constexpr std::int32_t kScriptEvents = kFirstStageEvent + kStages;
// Frames a story page stays before the next one may come.
constexpr std::int32_t kStoryPageFrames = 240;
// Scores kept in the high-score table.
constexpr std::int32_t kHighScores = 5;
// Squares of the ring; every playable stage has one panel per square.
constexpr std::int32_t kRingSquares = 28;
// The size of the effect pool.
constexpr std::int32_t kEffectSlots = 10;
// Dishes a stage can cook, one picture each.
constexpr std::int32_t kDishes = 5;
// Square kinds: 0 is the cooking spot, 1 to 5 the ingredients (flour, sugar, milk, egg,
// chocolate); a recipe names ingredients only. A kind is also the slot of its sprite.
constexpr std::int32_t kCookingSpot = 0;
constexpr std::int32_t kFirstIngredient = 1;
constexpr std::int32_t kLastIngredient = 5;
// A press starts a new game once the game over's frameCount is past this, or the all clear's
// past the next; the end screens say so from then on.
constexpr std::int32_t kGameOverPressFrames = 150;
constexpr std::int32_t kAllClearPressFrames = 120;
