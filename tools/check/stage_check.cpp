// The content checker's look at the stage table: its line ends, the game's own check, and what
// the game's check lets through but no player could win.
#include <algorithm>
#include <string>
#include <vector>

#include "content/stage_table.h"
#include "content/text_faults.h"
#include "content/text_file.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "tools/check/content_check.h"

namespace {

const char* const kIngredientNames[] = {"cooking spot", "flour", "sugar", "milk", "egg", "chocolate"};

std::string StageName(std::int32_t stage) { return "stage " + std::to_string(stage) + ": "; }

// True for a field that is a whole number as written, spaces around it allowed.
bool IsNumber(const std::string& field) {
    std::size_t i = field.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (field[i] == '+' || field[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
    return i > digits && field.find_first_not_of(' ', i) == std::string::npos;
}

// A header row that is a whole stage line: the author left the header out, and the game skips
// the first stage.
bool LooksLikeStage(const std::vector<std::string>& row) {
    if (row.size() < static_cast<std::size_t>(kRingSquares) + 1) return false;  // the separator and the ring
    return std::all_of(row.begin(), row.end(), IsNumber) &&
           std::any_of(row.begin(), row.end(), [](const std::string& f) { return ToInt32(f) == kRecipeEnd; });
}

// Whether a stage the game's check lets through can be won: a recipe the ring can supply (each
// square gives its ingredient once) and a cooking spot; one spot alone is a trap.
void CheckWinnable(CCheckReport& report, const CStage& stage, std::int32_t index, std::int32_t line) {
    std::int32_t count[kLastIngredient + 1] = {};
    for (const CPanel& panel : stage.panels) ++count[panel.kind];
    std::int32_t need[kLastIngredient + 1] = {};
    for (std::int32_t kind : stage.recipe) ++need[kind];
    for (std::int32_t kind = kFirstIngredient; kind <= kLastIngredient; ++kind) {
        if (need[kind] <= count[kind]) continue;
        const std::string name = kIngredientNames[kind];
        report.Error(kStageTablePath, line,
                     StageName(index) + "the recipe needs " + name + " " +
                         (need[kind] == 1 ? std::string("once") : std::to_string(need[kind]) + " times") +
                         ", the ring has " + std::to_string(count[kind]) + " " + name +
                         (count[kind] == 1 ? " square" : " squares") +
                         ", and each gives its ingredient once; add squares or take it out of the recipe");
    }
    if (count[kCookingSpot] == 0)
        report.Error(kStageTablePath, line,
                     StageName(index) + "no cooking spot (kind 0): the dish can never be cooked");
    else if (count[kCookingSpot] == 1)
        report.Warning(kStageTablePath, line,
                       StageName(index) +
                           "one cooking spot: a stop on it before the recipe is complete uses it up and the stage "
                           "can no longer be won; add a second");
}

}  // namespace

void CheckStageTableFile(CCheckReport& report) {
    const std::string path = kStageTablePath;
    const std::string tooLarge = TextFileSizeProblem(path);
    if (!tooLarge.empty()) {
        report.Error(path, 0, tooLarge.substr(path.size() + 2) + ": the game cannot start");
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!Kit().Files().ReadAll(path, bytes)) {
        report.Error(path, 0, "not found: the game cannot start without its stage table");
        return;
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int32_t> rowLines;
    ReadStageRows(rows, path, &rowLines);
    std::vector<CStage> stages;
    std::vector<std::int32_t> stageLines;
    ReadStageTable(path, stages, stageLines);
    const std::vector<CStageFault> faults = StageTableFaults(stages, stageLines);

    const CLineEndSurvey lineEnds = SurveyLineEnds(bytes);
    if (lineEnds.ends == LineEnds::LfOnly || lineEnds.ends == LineEnds::CrOnly) {
        // The game reads the whole file as one line or a few pieces: nothing else means anything.
        report.Error(path, 0, LineEndCause(lineEnds, faults, stages.size()));
        return;
    }
    if (lineEnds.ends == LineEnds::Mixed) report.Error(path, lineEnds.strayLine, LineEndFault(lineEnds, "table"));

    for (std::size_t r = 1; r < rowLines.size(); ++r)
        if (rowLines[r] == rowLines[r - 1])
            report.Error(path, rowLines[r],
                         "longer than the " + std::to_string(kStageLineBuffer - 1) +
                             " bytes the game reads at once: the rest is read as another line");
    if (!rows.empty() && LooksLikeStage(rows[0]))
        report.Warning(path, rowLines[0],
                       "the first line is the header, which the game skips, but this one looks like "
                       "a stage; add a header line above it");
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (const std::string& field : rows[r])
            if (!IsNumber(field))
                report.Warning(path, rowLines[r],
                               "field \"" + field + "\" is not a whole number; the game reads it as " +
                                   std::to_string(ToInt32(field)));

    for (const CStageFault& fault : faults)
        report.Error(path, fault.line, fault.stage < 0 ? fault.what : StageName(fault.stage) + fault.what);
    if (stages.size() < static_cast<std::size_t>(kStages)) return;
    for (std::int32_t s = 0; s < kStages; ++s) {
        const bool faulty =
            std::any_of(faults.begin(), faults.end(), [s](const CStageFault& f) { return f.stage == s; });
        if (!faulty)
            CheckWinnable(report, stages[static_cast<std::size_t>(s)], s, stageLines[static_cast<std::size_t>(s)]);
    }
    for (std::size_t s = static_cast<std::size_t>(kStages); s < stages.size(); ++s)
        report.Warning(path, stageLines[s],
                       StageName(static_cast<std::int32_t>(s)) + "never played: a game has " + std::to_string(kStages) +
                           " stages, 0 to " + std::to_string(kStages - 1));
}
