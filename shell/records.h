// The player's records: games played and won, the bests of any game (won or lost), the counts of
// every stop and the time played; what one game adds to them, what it beat, and their text
// (docs/records.md). shell/records_file.h keeps them on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CRecords {
    std::int64_t games = 0;  // games played to their end (game over or all clear)
    std::int64_t won = 0;
    std::int32_t bestStage = 0;   // the furthest stage reached, 1 to 10; 0 before any game
    std::int32_t bestScore = -1;  // the best score of any game; -1 before any game
    std::string bestScoreDate;    // when it was made, "YYYY-MM-DDThh:mm:ssZ"
    std::int32_t longestCombo = 0;
    std::int64_t greats = 0, misses = 0, bads = 0;
    std::int64_t frames = 0;  // time played: frames run, at 60 a second

    bool operator==(const CRecords& other) const;
    bool operator!=(const CRecords& other) const { return !(*this == other); }
};

// What one run of the scene adds to the records. A game's end counts it (counted); a watched
// replay or a practice game adds its frames alone.
struct CRecordsGame {
    bool counted = false;
    bool won = false;
    std::int32_t stage = 0;  // the stage reached, 1 to 10
    std::int32_t score = 0;
    std::string date;
    std::int32_t longestCombo = 0;
    std::int32_t greats = 0, misses = 0, bads = 0;
    std::int64_t frames = 0;
};

// The version of the records' text this program writes; a file of a later one is refused.
constexpr int kRecordsVersion = 1;
// The largest records file read, in bytes: the file takes some 250.
constexpr std::size_t kMaxRecordsBytes = 4096;

// The records with game added: counts summed (never past the largest number they hold), bests
// kept or beaten (an equal score keeps the earlier date).
CRecords AddGame(const CRecords& records, const CRecordsGame& game);
// What a counted game beat among the records it was added to, one line each in Japanese (kana
// only, Shift-JIS) then English: "New best stage!", "New best score!", "Longest combo: 14".
// None for a game that beat nothing, the first game ever, or a game not counted.
std::vector<std::string> WhatWasBeaten(const CRecords& before, const CRecordsGame& game);

// The records as the file holds them: "key value" lines after "version 1".
std::string FormatRecords(const CRecords& records);
// Reads the records' text. Returns "" with records filled, or why it is refused, naming the
// line: a later version, an unknown key, a value out of range, a missing version.
std::string ParseRecords(const std::string& text, CRecords& records);

// The title's line of records, Japanese (kana only, Shift-JIS) then English, "Best: stage 8 ·
// 312000 · 41 games"; none before any game.
std::vector<std::string> TitleRecordLines(const CRecords& records);
// The records as --records prints them: one "name: value" line each.
std::string RecordsReport(const CRecords& records);

// Two runs' records merged (the browser's tabs share one storage): stored, with what local added
// since base (as this run last read or stored them): counts summed, bests the better. Text that
// cannot be read stands for no change: an unreadable stored gives local, an unreadable local or
// base stored as it is.
std::string MergeRecordsText(const std::string& stored, const std::string& base, const std::string& local);
