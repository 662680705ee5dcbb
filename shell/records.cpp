// The player's records: what a game adds and beats, and their text.
#include "shell/records.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "content/rules.h"
#include "kit/numbers.h"
#include "shell/key_value_lines.h"

namespace {
// Holds the rules for the player's totals as functions over CRecords: adding a game, telling what
// it beat, wording the results and merging two copies. The text goes out through FormatRecords and
// back through ParseRecords, which hands the lines after the version to ApplyLine; both walk
// kCounts, so a count is written and read under one key. WhatWasBeaten needs the records from
// before AddGame, since afterwards the game's own bests are in them. MergeRecordsText joins the
// pieces, parsing up to three texts and formatting one.
const char* const kHeader = "# Tornelle's records: tornelle --records prints them (docs/records.md)\n";

// a + b, held at the largest count instead of wrapping.
std::int64_t Sum(std::int64_t a, std::int64_t b) { return a > LLONG_MAX - b ? LLONG_MAX : a + b; }

// The count fields, for the text and for adding.
struct CCountField {
    // The word that starts the field's line. Renaming one makes files already written unreadable,
    // as ApplyLine refuses a key it does not know.
    const char* key;
    std::int64_t CRecords::*member;
};
// FormatRecords writes the counts in this order; ApplyLine takes them in any. A count added here
// is read, written and merged, but AddGame, operator== and RecordsReport name their fields one by
// one and need it too.
const CCountField kCounts[] = {
    {"games", &CRecords::games},   {"won", &CRecords::won},   {"greats", &CRecords::greats},
    {"misses", &CRecords::misses}, {"bads", &CRecords::bads}, {"frames", &CRecords::frames},
};

// Applies one "key value" line; "" or why not.
std::string ApplyLine(const std::string& key, const std::string& value, CRecords& records) {
    for (const CCountField& field : kCounts) {
        if (key != field.key) continue;
        long long number = 0;
        if (!ParseWholeNumber(value, 0, LLONG_MAX, number)) return key + " takes a whole number from 0";
        records.*field.member = number;
        return "";
    }
    if (key == "best-stage") {
        if (!ParseWholeNumber(value, 0, kStages, records.bestStage))
            return "best-stage takes a number from 0 to " + std::to_string(kStages);
    } else if (key == "best-score") {
        // -1 is let in because FormatRecords writes "best-score -1" while no game has counted.
        if (!ParseWholeNumber(value, -1, INT32_MAX, records.bestScore)) return "best-score takes a whole number";
    } else if (key == "best-score-date") {
        // The range leaves out the space (0x20) and bytes from 0x80 up, whether char is signed or
        // not.
        if (value.size() > 64 || !std::all_of(value.begin(), value.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
            return "best-score-date takes a short text of printable characters";
        records.bestScoreDate = value;
    } else if (key == "longest-combo") {
        if (!ParseWholeNumber(value, 0, INT32_MAX, records.longestCombo))
            return "longest-combo takes a whole number from 0";
    } else {
        // An unknown key refuses the whole text, so CRecordsFile::Add does not rewrite such a file
        // and lose the line. A second version line ends here too.
        return "there is no record called " + key;
    }
    return "";
}
}  // namespace

bool CRecords::operator==(const CRecords& other) const {
    return games == other.games && won == other.won && bestStage == other.bestStage && bestScore == other.bestScore &&
           bestScoreDate == other.bestScoreDate && longestCombo == other.longestCombo && greats == other.greats &&
           misses == other.misses && bads == other.bads && frames == other.frames;
}

CRecords AddGame(const CRecords& records, const CRecordsGame& game) {
    CRecords sum = records;
    // Has to stand above the counted test, or a run that does not count would lose its play time.
    // A negative frame count adds 0.
    sum.frames = Sum(sum.frames, std::max<std::int64_t>(game.frames, 0));
    if (!game.counted) return sum;
    sum.games = Sum(sum.games, 1);
    if (game.won) sum.won = Sum(sum.won, 1);
    sum.bestStage = std::max(sum.bestStage, game.stage);
    // A first score of 0 beats the starting -1 and so brings its date. Score and date change
    // together, which keeps them from the same game.
    if (game.score > sum.bestScore) {
        sum.bestScore = game.score;
        sum.bestScoreDate = game.date;
    }
    sum.longestCombo = std::max(sum.longestCombo, game.longestCombo);
    sum.greats = Sum(sum.greats, game.greats);
    sum.misses = Sum(sum.misses, game.misses);
    sum.bads = Sum(sum.bads, game.bads);
    return sum;
}

// Lines are pushed in pairs because CRecordsView::DrawBeaten joins them two by two; a single line
// would shift the pairs after it. The tests are strict, as for the score in AddGame, so a tied
// best gives no lines.
std::vector<std::string> WhatWasBeaten(const CRecords& before, const CRecordsGame& game) {
    std::vector<std::string> lines;
    if (!game.counted || before.games == 0) return lines;  // the first game beats nothing
    if (game.stage > before.bestStage) {
        lines.push_back("\x82\xB5\x82\xF1\x82\xAB\x82\xEB\x82\xAD\x81\x49 \x83\x58\x83\x65\x81\x5B\x83\x57 " +
                        std::to_string(game.stage));  // しんきろく！ ステージ 8
        lines.push_back("New best stage!");
    }
    if (game.score > before.bestScore) {
        lines.push_back("\x82\xB5\x82\xF1\x82\xAB\x82\xEB\x82\xAD\x81\x49 \x83\x58\x83\x52\x83\x41 " +
                        std::to_string(game.score));  // しんきろく！ スコア 312000
        lines.push_back("New best score!");
    }
    if (game.longestCombo > before.longestCombo) {
        lines.push_back("\x82\xB3\x82\xA2\x82\xBF\x82\xE5\x82\xA4\x83\x52\x83\x93\x83\x7B " +
                        std::to_string(game.longestCombo));  // さいちょうコンボ 14
        lines.push_back("Longest combo: " + std::to_string(game.longestCombo));
    }
    return lines;
}

std::string FormatRecords(const CRecords& records) {
    // The header precedes the version, which must be the first key read, so it has to stay a "#"
    // line.
    std::string text = kHeader;
    text += "version " + std::to_string(kRecordsVersion) + "\n";
    for (const CCountField& field : kCounts)
        text += std::string(field.key) + " " + std::to_string(records.*field.member) + "\n";
    text += "best-stage " + std::to_string(records.bestStage) + "\n";
    text += "best-score " + std::to_string(records.bestScore) + "\n";
    if (!records.bestScoreDate.empty()) text += "best-score-date " + records.bestScoreDate + "\n";
    text += "longest-combo " + std::to_string(records.longestCombo) + "\n";
    return text;
}

// Fills a local CRecords and moves it out at the end, so a text refused at its last line leaves
// the caller's records as they were.
std::string ParseRecords(const std::string& text, CRecords& records) {
    CRecords read;
    bool versioned = false;
    const std::string why = ReadKeyValueLines(text, [&](const std::string& key, const std::string& value, int number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        if (versioned) {
            const std::string refused = ApplyLine(key, value, read);
            return refused.empty() ? refused : where + refused;
        }
        int version = 0;
        if (key != "version" || !ParseWholeNumber(value, 1, INT32_MAX, version))
            return where + "the records begin with their version";
        // Tested before the other lines are read, so a later file is refused for its version and
        // not for some key it added.
        if (version > kRecordsVersion)
            return "they were written by a later version of the game (records version " + value + ")";
        versioned = true;
        return std::string();
    });
    if (!why.empty()) return why;
    // An empty text gets here, as no line ever reached the callback.
    if (!versioned) return "they give no version";
    records = std::move(read);
    return "";
}

std::vector<std::string> TitleRecordLines(const CRecords& records) {
    if (records.games == 0) return {};
    // A text may give games above 0 and still a best score of -1; the title then shows 0.
    const std::string stage = std::to_string(records.bestStage), score = std::to_string(std::max(records.bestScore, 0)),
                      games = std::to_string(records.games);
    // ベスト ステージ8・312000・41かい
    return {
        "\x83\x78\x83\x58\x83\x67 \x83\x58\x83\x65\x81\x5B\x83\x57" + stage + "\x81\x45" + score + "\x81\x45" + games +
            "\x82\xA9\x82\xA2",
        "Best: stage " + stage + "\x81\x45" + score + "\x81\x45" + games + (records.games == 1 ? " game" : " games")};
}

std::string RecordsReport(const CRecords& records) {
    char time[32];
    const std::int64_t seconds = records.frames / 60;
    // 223260 frames are 3721 seconds, printed as 1:02:01. Hours are not wrapped into days; the
    // largest count gives 14 digits of them, which fits the buffer.
    std::snprintf(time, sizeof time, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    std::string text;
    text += "games played:  " + std::to_string(records.games) + "\n";
    text += "games won:     " + std::to_string(records.won) + "\n";
    text += "best stage:    " + (records.bestStage > 0 ? std::to_string(records.bestStage) : std::string("-")) + "\n";
    text += "best score:    " + (records.bestScore >= 0 ? std::to_string(records.bestScore) : std::string("-"));
    text += records.bestScoreDate.empty() ? "\n" : " (" + records.bestScoreDate + ")\n";
    text += "longest combo: " + std::to_string(records.longestCombo) + "\n";
    text += "greats:        " + std::to_string(records.greats) + "\n";
    text += "misses:        " + std::to_string(records.misses) + "\n";
    text += "bads:          " + std::to_string(records.bads) + "\n";
    text += "time played:   " + std::string(time) + "\n";
    return text;
}

std::string MergeRecordsText(const std::string& stored, const std::string& base, const std::string& local) {
    CRecords kept, was, now;
    // Tested first, so local is returned here without being parsed itself.
    if (!ParseRecords(stored, kept).empty()) return local;
    if (!ParseRecords(local, now).empty()) return stored;
    if (!base.empty() && !ParseRecords(base, was).empty()) return stored;
    CRecords merged = kept;
    // With 12 games stored, 10 in base and 11 in local, this run added 1 and the merge holds 13.
    // An empty base leaves was at zero, so all of local's counts are added. A local count below
    // base adds 0 instead of taking games away.
    for (const CCountField& field : kCounts)
        merged.*field.member =
            Sum(kept.*field.member, std::max<std::int64_t>(now.*field.member - was.*field.member, 0));
    merged.bestStage = std::max(kept.bestStage, now.bestStage);
    // On a tie the stored score keeps its date, copied with kept.
    if (now.bestScore > kept.bestScore) {
        merged.bestScore = now.bestScore;
        merged.bestScoreDate = now.bestScoreDate;
    }
    merged.longestCombo = std::max(kept.longestCombo, now.longestCombo);
    return FormatRecords(merged);
}
