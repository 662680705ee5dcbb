// Adding up a skill's games, and the report and CSV lines made from them.
#include "tools/playtest/playtest_summary.h"

#include <algorithm>
#include <cstdio>

#include "content/rules.h"

// Totals game results and turns them into rates, report text and CSV rows. Add keeps running
// counts of stops and wins plus the stage each game reached; the rates are computed from these on
// demand, and Report formats them. Games that were cut off still count as games and keep their
// stage, but only won games touch the score range. The CSV functions use none of these totals.
void CPlaytestSummary::Add(const CGameResult& result) {
    stagesReached.push_back(result.stageReached);
    greats += result.greats;
    misses += result.misses;
    bads += result.bads;
    unended += result.ended ? 0 : 1;
    if (!result.won) return;
    // Here wins is still the count before this game, so the first win replaces the initial 0
    // instead of being compared with it; the increment must stay last.
    lowestWin = wins == 0 ? result.score : std::min(lowestWin, result.score);
    highestWin = std::max(highestWin, result.score);  // scores are never below 0
    ++wins;
}

double CPlaytestSummary::WinRate() const { return Games() == 0 ? 0.0 : static_cast<double>(wins) / Games(); }

double CPlaytestSummary::MedianStage() const {
    if (stagesReached.empty()) return 0.0;
    // Sorting a copy leaves the stored order of play alone. Stages 3, 5, 6, 10 give middle 2 and
    // (5 + 6) / 2.0 = 5.5.
    std::vector<int> sorted = stagesReached;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}

double CPlaytestSummary::ClearRate(int stage) const {
    // A game cleared every stage before the one it reached, and that one too when it was won.
    int reached = 0, cleared = 0;
    // With stages 3, 5 and a won 10, stage 3 has three reached and two cleared, about 0.67; stage
    // 10 has one reached and, through wins, one cleared.
    for (int s : stagesReached) {
        if (s < stage) continue;
        ++reached;
        cleared += s > stage ? 1 : 0;
    }
    // A won game reached stage 10 and cleared it; the loop counted it as reached only.
    if (stage == kStages) cleared += wins;
    return reached == 0 ? -1.0 : static_cast<double>(cleared) / reached;
}

std::string CPlaytestSummary::Report() const {
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "%s: %d games, %d won (%.1f %%), median stage reached %g\n", skill.c_str(),
                  Games(), wins, 100.0 * WinRate(), MedianStage());
    out += line;
    out += "  stages cleared (of the games that reached them):";
    for (int stage = 1; stage <= kStages; ++stage) {
        const double rate = ClearRate(stage);
        // A negative rate means no game got this far, shown as a dash to keep it apart from 0 %.
        if (rate < 0)
            std::snprintf(line, sizeof line, " %d -", stage);
        else
            std::snprintf(line, sizeof line, " %d %.0f %%", stage, 100.0 * rate);
        out += line;
        if (stage < kStages) out += ",";
    }
    std::snprintf(line, sizeof line, "\n  stops: %d Great, %d Miss, %d Bad\n", greats, misses, bads);
    out += line;
    if (wins > 0)
        std::snprintf(line, sizeof line, "  winners' scores: %d to %d\n", lowestWin, highestWin);
    else
        std::snprintf(line, sizeof line, "  winners' scores: no game won\n");
    out += line;
    if (unended > 0) {
        std::snprintf(line, sizeof line, "  %d games did not end within %d frames\n", unended, kMaxGameFrames);
        out += line;
    }
    return out;
}

std::string CsvHeader() { return "skill,game,seed,won,stage_reached,score,great,miss,bad,dishes,frames\n"; }

std::string CsvRow(const std::string& skill, int game, std::uint64_t seed, const CGameResult& result) {
    char line[256];
    // The cast makes the seed match %llu whatever type std::uint64_t is on the platform.
    std::snprintf(line, sizeof line, "%s,%d,%llu,%d,%d,%d,%d,%d,%d,%d,%d\n", skill.c_str(), game,
                  static_cast<unsigned long long>(seed), result.won ? 1 : 0, result.stageReached, result.score,
                  result.greats, result.misses, result.bads, result.dishes, result.frames);
    return line;
}
