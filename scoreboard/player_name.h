// A player's name on the board: 1 to 16 characters of letters (any script, with their marks),
// digits, spaces and "-_.", NFC-normalised; control and format characters refused.
#pragma once

#include <string>

// The most characters (code points, after normalisation) a name has.
constexpr int kMaxNameCharacters = 16;

// Checks a name given as UTF-8. Returns "" with normalised set to its NFC form, or why it is
// refused ("the name is empty", "the name has a control character", ...).
std::string CheckPlayerName(const std::string& given, std::string& normalised);
