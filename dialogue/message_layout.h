// Where the dialogue's text goes: the box the scene shows it in, the text's margins, row pitch
// and size, and how many rows and how wide a row a box has room for. The content tools measure
// messages by these same numbers (the generator reads them through tools/rules.py).
#pragma once

#include <cstdint>

// The dialogue box the scene sets at every new game: its corner, its size and its opacity.
constexpr std::int32_t kDialogueBoxX = 100;
constexpr std::int32_t kDialogueBoxY = 280;
constexpr std::int32_t kDialogueBoxWidth = 420;
constexpr std::int32_t kDialogueBoxHeight = 110;
constexpr std::int32_t kDialogueBoxAlpha = 100;

// A message's first row is drawn this many pixels right of and below its box's corner.
constexpr std::int32_t kTextLeft = 10;
constexpr std::int32_t kTextTop = 15;
// Pixels from one row to the next, and the size (line height) of the text's font.
constexpr std::int32_t kRowPitch = 24;
constexpr std::int32_t kTextSize = 22;

// The widest row that stays inside a box of this width: the left margin kept on the right too.
constexpr std::int32_t RowWidthInside(std::int32_t boxWidth) { return boxWidth - 2 * kTextLeft; }

// How many rows stay inside a box of this height, the top margin kept below the last one.
constexpr std::int32_t RowsInside(std::int32_t boxHeight) {
    const std::int32_t room = boxHeight - 2 * kTextTop - kTextSize;
    return room < 0 ? 0 : room / kRowPitch + 1;
}

static_assert(RowsInside(kDialogueBoxHeight) == 3, "the dialogue box holds three rows");
static_assert(RowWidthInside(kDialogueBoxWidth) == 400, "the dialogue box holds rows of 400 pixels");
