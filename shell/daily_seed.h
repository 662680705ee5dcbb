// The day's game: one seed for every UTC day, the same for every player and every program that
// knows the date, so a game played offline is still that day's game (docs/scoreboard.md).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The seed of the day "YYYY-MM-DD": the 64-bit FNV-1a hash of "tornelle daily YYYY-MM-DD".
std::uint64_t DailySeed(const std::string& day);
// A moment in UTC as strftime's format gives it ("" when it does not fit 31 bytes).
std::string FormatUtc(std::time_t moment, const char* format);
// The UTC day a moment falls on, "YYYY-MM-DD".
std::string UtcDay(std::time_t moment);
// Whether text is a day as DailySeed takes it: "YYYY-MM-DD", a real date from 2000 to 9999.
bool IsDay(const std::string& text);
