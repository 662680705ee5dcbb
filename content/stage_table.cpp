// Reading the stage table into stage records, and checking a loaded table before play.
#include "content/stage_table.h"

#include <utility>

#include "content/text_file.h"
#include "kit/files.h"
#include "kit/kit.h"

// Turns a comma-separated table into rows, the rows into stage records, and the records into a
// list of faults whose first entry becomes one message. Reading judges nothing: out-of-range kinds
// and short rings are stored as they come, so the check has to run before a stage is played. File
// line numbers travel in a vector parallel to the records, because the header and skipped blank
// lines make a stage's index differ from its line.
void ReadStageRows(std::vector<std::vector<std::string>>& rows, const std::string& path,
                   std::vector<std::int32_t>* fileLines) {
    ForEachLine(path, kStageLineBuffer, [&](const std::string& line, std::int32_t fileLine) {
        if (line.empty()) return;  // blank lines are neither stages nor the header
        rows.push_back(Split(line, ","));
        if (fileLines) fileLines->push_back(fileLine);
    });
}

// Neither output is cleared first, so both must arrive with equal lengths for stages[i] and
// fileLines[i] to describe the same stage. A table with no rows, or only a header, adds nothing.
void ReadStageTable(const std::string& path, std::vector<CStage>& stages, std::vector<std::int32_t>& fileLines) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int32_t> lines;
    ReadStageRows(rows, path, &lines);
    // The first row is the header, whatever it holds.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        CStage stage;
        bool recipeEnded = false;
        // Fields 1, 4, 100, 0, 2 give the recipe {1, 4} and squares of kinds 0 and 2. A second 100
        // is skipped too, never stored as a square. Without any 100 the whole line lands in the
        // recipe and the ring stays empty, which StageFaults reports as 0 squares.
        for (const std::string& field : rows[r]) {
            const std::int32_t value = ToInt32(field);
            if (value == kRecipeEnd) {
                recipeEnded = true;
            } else if (recipeEnded) {
                stage.panels.push_back(CPanel{value, false});
            } else {
                stage.recipe.push_back(value);
                // Grows in step with the recipe, since the two are read by the same index.
                stage.collected.push_back(false);
            }
        }
        stages.push_back(std::move(stage));
        fileLines.push_back(lines[r]);
    }
}

namespace {

// "file/stage.csv line 5 (stage 3): " for a stage whose line is known.
std::string StagePlace(const std::string& path, const CStageFault& fault) {
    std::string place = path;
    if (fault.line > 0) place += " line " + std::to_string(fault.line);
    return place + " (stage " + std::to_string(fault.stage) + "): ";
}

// "7, 0 to 5 allowed": a value and the range it missed.
std::string OutOfRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::to_string(value) + ", " + std::to_string(low) + " to " + std::to_string(high) + " allowed";
}

// The faults of one stage that is played.
void StageFaults(const CStage& stage, std::int32_t index, std::int32_t line, std::vector<CStageFault>& faults) {
    // Stamps each fault with this stage's index and line, so the checks below supply only the
    // text.
    auto add = [&](const std::string& what) { faults.push_back(CStageFault{index, line, what}); };
    if (stage.panels.size() != static_cast<std::size_t>(kRingSquares))
        add(std::to_string(stage.panels.size()) + " squares, " + std::to_string(kRingSquares) + " needed");
    for (std::size_t p = 0; p < stage.panels.size(); ++p) {
        const std::int32_t kind = stage.panels[p].kind;
        if (kind < kCookingSpot || kind > kLastIngredient)
            add("square " + std::to_string(p) + " has kind " + OutOfRange(kind, kCookingSpot, kLastIngredient));
    }
    // Kind 0 passes as a square but fails here: the cooking spot cannot be collected.
    for (std::size_t i = 0; i < stage.recipe.size(); ++i) {
        const std::int32_t kind = stage.recipe[i];
        if (kind < kFirstIngredient || kind > kLastIngredient)
            add("recipe entry " + std::to_string(i) + " is " + OutOfRange(kind, kFirstIngredient, kLastIngredient));
    }
    // RateStop never counts an empty recipe as all collected.
    if (stage.recipe.empty()) add("empty recipe: with nothing to collect the dish can never be cooked");
}

// "9 stages, 10 needed", or with found "9 stages found, 10 needed".
std::string StageCount(std::int32_t count, bool found) {
    return std::to_string(count) + (found ? " stages found, " : " stages, ") + std::to_string(kStages) + " needed";
}

}  // namespace

std::vector<CStageFault> StageTableFaults(const std::vector<CStage>& stages,
                                          const std::vector<std::int32_t>& fileLines) {
    std::vector<CStageFault> faults;
    if (stages.size() < static_cast<std::size_t>(kStages)) {
        faults.push_back(CStageFault{-1, 0, StageCount(static_cast<std::int32_t>(stages.size()), false)});
        // Leaving here also keeps stages[at] below within the vector.
        return faults;
    }
    // Only stages 0 to 9 are ever played; further lines may hold anything.
    for (std::int32_t s = 0; s < kStages; ++s) {
        const std::size_t at = static_cast<std::size_t>(s);
        // A stage without a recorded line gets 0, and StagePlace then omits the line number.
        StageFaults(stages[at], s, at < fileLines.size() ? fileLines[at] : 0, faults);
    }
    return faults;
}

std::string LineEndCause(const CLineEndSurvey& lineEnds, const std::vector<CStageFault>& faults,
                         std::size_t stagesFound) {
    const std::string cause = LineEndFault(lineEnds, "table");
    if (faults.empty()) return cause;
    const CStageFault& first = faults.front();
    // Too few stages is what wrong line ends give: say how many were found.
    if (first.stage < 0) return cause + " (" + StageCount(static_cast<std::int32_t>(stagesFound), true) + ")";
    return cause + " (stage " + std::to_string(first.stage) + ": " + first.what + ")";
}

std::string CheckStageTable(const std::vector<CStage>& stages, const std::vector<std::int32_t>& fileLines,
                            const std::string& path, const CLineEndSurvey& lineEnds) {
    const std::vector<CStageFault> faults = StageTableFaults(stages, fileLines);
    // Wrong line ends alone do not fail a table; they are named only when a fault exists.
    if (faults.empty()) return "";
    if (lineEnds.Faulty()) return path + ": " + LineEndCause(lineEnds, faults, stages.size());
    const CStageFault& first = faults.front();
    if (first.stage < 0) return path + ": " + first.what;
    return StagePlace(path, first) + first.what;
}

CLineEndSurvey FileLineEnds(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // The size test comes first, so a file failing it is never read; either failure yields a
    // default survey.
    if (!TextFileSizeProblem(path).empty() || !Kit().Files().ReadAll(path, bytes)) return CLineEndSurvey{};
    return SurveyLineEnds(bytes);
}
