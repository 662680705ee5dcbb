// What a player is told when no folder holds the game's content, in the words of the system the
// game runs on: shell/content_advice.cpp on Linux, shell/windows/content_advice_windows.cpp on
// Windows (where the player installed or unpacked the game and knows nothing of --data).
#pragma once

#include <string>

#include "shell/content_location.h"

// The lines after the game's own words: that the content is missing, what to do, and where it
// was looked for (fontPath is the first file the game could not load).
std::string NoContentAdvice(const std::string& fontPath, const CContentPlace& place);
