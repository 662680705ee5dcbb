// Text content files: reading a file as lines through the kit's file layer, splitting a line
// at a separator and converting a field to a number. Text stays Shift-JIS bytes throughout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Line buffer sizes, terminating zero included: script lines hold at most 599 bytes, stage
// table lines at most 999. A longer line arrives as several pieces, each a line of its own.
constexpr int kScriptLineBuffer = 600;
constexpr int kStageLineBuffer = 1000;

// The largest text content file (stage table, script) the game reads, in bytes: far beyond any
// real content, so a huge file is refused instead of taking gigabytes of memory.
constexpr std::int64_t kMaxTextFileBytes = std::int64_t{1} << 20;

// "" when the file at path is at most kMaxTextFileBytes long or cannot be read (the readers then
// find nothing); otherwise a message naming the file, its size and the limit.
std::string TextFileSizeProblem(const std::string& path);

// Reads the file at path line by line with a buffer of bufferSize bytes and hands every line
// (blank lines and zero bytes included) to take, in file order, with its line number in the
// file: 1 for the first, plus one after every CR LF that ended a line. The pieces of an over-long
// line share its number; a lone LF does not end a line. A file that cannot be opened, or that is
// over kMaxTextFileBytes, gives none.
void ForEachLine(const std::string& path, int bufferSize,
                 const std::function<void(const std::string& line, std::int32_t fileLine)>& take);

// Every line of the file at path, read with the script's 600-byte buffer. A file that cannot
// be opened gives an empty vector; a final CR LF adds no empty line.
std::vector<std::string> ReadLines(const std::string& path);

// The non-empty fields of text between occurrences of separator, in order. Fields are not
// trimmed. An empty text, or one made only of separators, gives no fields; an empty separator
// gives the whole text as one field.
std::vector<std::string> Split(const std::string& text, const std::string& separator);

// The decimal value at the start of a field: leading white space (space, tab, LF, VT, FF, CR)
// skipped, one optional sign, then digits up to the first other byte. No digits give 0; values
// beyond the 32-bit range give the nearest bound.
std::int32_t ToInt32(const std::string& field);
