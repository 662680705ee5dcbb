// The playtest's entry for the tool, the tests and the benchmark: one skill's games played and
// added up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/playtest/playtest_summary.h"

// Called after each game with its number (from 0), its seed and its result.
using CGameListener = std::function<void(int game, std::uint64_t seed, const CGameResult& result)>;

// Plays `games` whole games with the bot of kSkills[skill] on the content in contentFolder
// (the folder holding "file" or "file.dat"; "" for the working directory), game g seeded with
// GameSeed(runSeed, skill, g), into summary. False when the game cannot run (said on standard
// error); summary then holds no game.
bool PlaySkill(int skill, const std::string& contentFolder, std::uint64_t runSeed, int games, CPlaytestSummary& summary,
               const CGameListener& listener = nullptr);
