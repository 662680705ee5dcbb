// Reading the stage table into stage records, and checking a loaded table before play.
#include "content/stage_table.h"

#include <utility>

#include "content/text_file.h"

void ReadStageRows(std::vector<std::vector<std::string>>& rows, const std::string& path,
                   std::vector<std::int32_t>* fileLines) {
    ForEachLine(path, kStageLineBuffer, [&](const std::string& line, std::int32_t fileLine) {
        if (line.empty()) return;  // blank lines are neither stages nor the header
        rows.push_back(Split(line, ","));
        if (fileLines) fileLines->push_back(fileLine);
    });
}

void ReadStageTable(const std::string& path, std::vector<CStage>& stages, std::vector<std::int32_t>& fileLines) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int32_t> lines;
    ReadStageRows(rows, path, &lines);
    // The first row is the header, whatever it holds.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        CStage stage;
        bool recipeEnded = false;
        for (const std::string& field : rows[r]) {
            const std::int32_t value = ToInt32(field);
            if (value == kRecipeEnd) {
                recipeEnded = true;
            } else if (recipeEnded) {
                stage.panels.push_back(CPanel{value, false});
            } else {
                stage.recipe.push_back(value);
                stage.collected.push_back(false);
            }
        }
        stages.push_back(std::move(stage));
        fileLines.push_back(lines[r]);
    }
}

namespace {

// "file/stage.csv line 5 (stage 3): " for a stage whose line is known.
std::string StagePlace(const std::string& path, const std::vector<std::int32_t>& fileLines, std::size_t stage) {
    std::string place = path;
    if (stage < fileLines.size()) place += " line " + std::to_string(fileLines[stage]);
    return place + " (stage " + std::to_string(stage) + "): ";
}

// "7, 0 to 5 allowed": a value and the range it missed.
std::string OutOfRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::to_string(value) + ", " + std::to_string(low) + " to " + std::to_string(high) + " allowed";
}

}  // namespace

std::string CheckStageTable(const std::vector<CStage>& stages, const std::vector<std::int32_t>& fileLines,
                            const std::string& path) {
    if (stages.size() < static_cast<std::size_t>(kStages))
        return path + ": " + std::to_string(stages.size()) + " stages, " + std::to_string(kStages) + " needed";
    // Only stages 0 to 9 are ever played; further lines may hold anything.
    for (std::size_t s = 0; s < static_cast<std::size_t>(kStages); ++s) {
        const CStage& stage = stages[s];
        if (stage.panels.size() != static_cast<std::size_t>(kRingSquares))
            return StagePlace(path, fileLines, s) + std::to_string(stage.panels.size()) + " squares, " +
                   std::to_string(kRingSquares) + " needed";
        for (std::size_t p = 0; p < stage.panels.size(); ++p) {
            const std::int32_t kind = stage.panels[p].kind;
            if (kind < kCookingSpot || kind > kLastIngredient)
                return StagePlace(path, fileLines, s) + "square " + std::to_string(p) + " has kind " +
                       OutOfRange(kind, kCookingSpot, kLastIngredient);
        }
        for (std::size_t i = 0; i < stage.recipe.size(); ++i) {
            const std::int32_t kind = stage.recipe[i];
            if (kind < kFirstIngredient || kind > kLastIngredient)
                return StagePlace(path, fileLines, s) + "recipe entry " + std::to_string(i) + " is " +
                       OutOfRange(kind, kFirstIngredient, kLastIngredient);
        }
    }
    return "";
}
