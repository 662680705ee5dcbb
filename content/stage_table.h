// The stage table "file/stage.csv": its rows, the stage records built from them and the check
// of a loaded table against what play needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/stage.h"
#include "content/text_faults.h"
#include "content/rules.h"

constexpr const char* kStageTablePath = "file/stage.csv";

// The field that ends a stage line's recipe and starts its squares; it is never stored.
constexpr std::int32_t kRecipeEnd = 100;

// Fills rows with one row per non-blank line of the table at path (read with the 1000-byte
// buffer), each the line's fields split at ",". When fileLines is given, it receives the line
// number in the file of each row. A missing file gives no rows.
void ReadStageRows(std::vector<std::vector<std::string>>& rows, const std::string& path = kStageTablePath,
                   std::vector<std::int32_t>* fileLines = nullptr);

// Appends one stage per line after the header of the table at path to stages, storing the
// values as the file gives them, and the file line of each to fileLines.
void ReadStageTable(const std::string& path, std::vector<CStage>& stages, std::vector<std::int32_t>& fileLines);

// One fault that keeps a loaded table from being played: the stage it is in (-1 for the table as
// a whole), that stage's file line (0 when not known) and what is wrong, as "27 squares, 28 needed".
struct CStageFault {
    std::int32_t stage = -1;
    std::int32_t line = 0;
    std::string what;
};

// Every fault of a loaded table, in order: fewer than ten stages (then nothing more is looked
// at); for each of stages 0 to 9 a square count other than 28, squares of kinds outside 0 to 5,
// recipe entries outside 1 to 5 and an empty recipe, which leaves nothing to collect, so the
// dish can never be cooked. fileLines holds the file line of each stage.
std::vector<CStageFault> StageTableFaults(const std::vector<CStage>& stages,
                                          const std::vector<std::int32_t>& fileLines);

// Checks stages 0 to 9 of a loaded table (StageTableFaults). Returns the first fault as one
// message naming the file, the stage and its line, or "" when the table can be played. When the
// file's line ends are wrong they are named as the cause, the fault in brackets after them.
std::string CheckStageTable(const std::vector<CStage>& stages, const std::vector<std::int32_t>& fileLines,
                            const std::string& path = kStageTablePath, const CLineEndSurvey& lineEnds = {});

// The stage table's line ends named as the cause of its first fault: "lines end with LF only;
// the table needs CR LF line ends (0 stages found, 10 needed)"; without a fault, no brackets.
// stagesFound is how many stages the table gave.
std::string LineEndCause(const CLineEndSurvey& lineEnds, const std::vector<CStageFault>& faults,
                         std::size_t stagesFound);

// Reads the line ends of the file at path through the kit's file layer.
CLineEndSurvey FileLineEnds(const std::string& path);
