// The settings file's text: reading its key=value lines, writing a new one, and writing changed
// settings into an existing one line by line, leaving the player's other lines as they were.
#pragma once

#include <string>
#include <vector>

#include "shell/player_settings.h"

// Reads fullscreen, scale, mute and flash lines from text into settings; what the text does not
// set keeps its value. Lines end with CR LF, LF or CR alone. Blank lines and lines starting with
// # or ; are comments. A line that is
// not key=value, names an unknown key or has a bad value is ignored, with a warning naming its
// line (unprintable bytes quoted as \xNN, a long line cut) added to warnings; past ten such
// lines, one more warning counts the rest.
void ParseSettings(const std::string& text, CPlayerSettings& settings, std::vector<std::string>& warnings);
// The text of a new file that ParseSettings reads back as these settings.
std::string FormatSettings(const CPlayerSettings& settings);
// The file's text with the settings that differ between from and to written in: the last line
// of each such key rewritten ("key=value", with the line's own ending), or, where that line is
// not one the game understood (a bad value), a new line appended after it, as for a key without
// a line; every other line kept byte for byte. New lines end as the file's lines do. An empty
// text gives a new file's.
std::string UpdateSettingsText(const std::string& text, const CPlayerSettings& from, const CPlayerSettings& to);
// The text's lines, each with its own line end (CR LF, CR or LF; the last line may have none).
std::vector<std::string> SplitLinesKeepingEnds(const std::string& text);
// A line without its line end.
std::string WithoutLineEnd(const std::string& line);
// Bytes as they may be shown on a terminal: printable ASCII and whole UTF-8 characters as they
// are, a tab as \t, every other byte as \xNN; cut after `most` bytes with "...".
std::string PrintableBytes(const std::string& bytes, std::size_t most = 80);
