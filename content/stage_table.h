// The stage table "file/stage.csv": its rows, the stage records built from them and the check
// of a loaded table against what play needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/stage.h"
#include "game/rules.h"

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

// Checks stages 0 to 9 of a loaded table: there must be ten, each with exactly 28 squares of
// kinds 0 to 5 and a recipe of kinds 1 to 5. Returns the first fault found as one message naming
// the file, the stage and its line (fileLines holds the line of each stage), or "" when the table
// can be played.
std::string CheckStageTable(const std::vector<CStage>& stages, const std::vector<std::int32_t>& fileLines,
                            const std::string& path = kStageTablePath);
