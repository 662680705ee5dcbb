// What a skill's games add up to: wins, the stage reached, each stage's clear rate, the stops
// and the winners' scores, as printed by tornelle-playtest and held by the difficulty tests.
#pragma once

#include <string>
#include <vector>

#include "tools/playtest/playtest_session.h"

class CPlaytestSummary {
public:
    explicit CPlaytestSummary(std::string skill) : skill(std::move(skill)) {}

    void Add(const CGameResult& result);

    const std::string& Skill() const { return skill; }
    int Games() const { return static_cast<int>(stagesReached.size()); }
    int Wins() const { return wins; }
    // Wins per game, 0 to 1 (0 without games).
    double WinRate() const;
    // The median of the stage reached (1 to 10), the mean of the middle two for an even count.
    double MedianStage() const;
    // Of the games that reached stage `stage` (1 to 10), the share that cleared it; -1 when none
    // reached it.
    double ClearRate(int stage) const;
    int Greats() const { return greats; }
    int Misses() const { return misses; }
    int Bads() const { return bads; }
    // Games cut off before they ended (a fault of the game or its content).
    int Unended() const { return unended; }

    // The report's lines for this skill.
    std::string Report() const;

private:
    std::string skill;
    std::vector<int> stagesReached;
    int wins = 0, greats = 0, misses = 0, bads = 0, unended = 0;
    int lowestWin = 0, highestWin = 0;
};

// The CSV file's header and one game's row.
std::string CsvHeader();
std::string CsvRow(const std::string& skill, int game, std::uint64_t seed, const CGameResult& result);
