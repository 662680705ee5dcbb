// The player's records: what a game adds and beats, their text and its refusals, two tabs'
// records merged, and the file: never replaced when it cannot be read, two games at once both
// counted, a game that could not be written written with the next.
#include <gtest/gtest.h>

#include <climits>

#include "kit/file_lock.h"
#include "shell/records.h"
#include "shell/records_file.h"
#include "test_support.h"

namespace {

// Builds a game that counts, for AddGame, WhatWasBeaten and CRecordsFile::Add. The date is the
// same for each game and differs from the one in Sample(), so a test can tell whose date was kept
// beside the best score. The last six arguments are all plain ints, and the compiler will not
// notice two of them swapped.
CRecordsGame Game(bool won, int stage, int score, int combo, int greats, int misses, int bads, int frames) {
    CRecordsGame game;
    game.counted = true;
    game.won = won;
    game.stage = stage;
    game.score = score;
    game.date = "2026-12-18T02:10:00Z";
    game.longestCombo = combo;
    game.greats = greats;
    game.misses = misses;
    game.bads = bads;
    game.frames = frames;
    return game;
}

// The records that most comparisons start from. The tests repeat these numbers as literals (41
// games, stage 8, score 312000, combo 14), so a change here must be made there too. The 216000
// frames are one hour at 60 a second, which the report prints as 1:00:00.
CRecords Sample() {
    CRecords records;
    records.games = 41;
    records.won = 3;
    records.bestStage = 8;
    records.bestScore = 312000;
    records.bestScoreDate = "2026-12-01T10:00:00Z";
    records.longestCombo = 14;
    records.greats = 1200;
    records.misses = 80;
    records.bads = 40;
    records.frames = 216000;
    return records;
}

}  // namespace

// Counts add up while bests move only when passed, so each case checks both kinds of field after
// one game. AddGame returns new records and leaves its argument alone, which lets every case start
// from the same 41 games.
TEST(RecordsTest, AGameAddsToTheCountsAndSaysWhatItBeat) {
    const CRecords before = Sample();
    const struct {
        const char* what;
        CRecordsGame game;
        std::vector<std::string> beaten;  // the English lines
    } cases[] = {
        {"a lost game that beat nothing", Game(false, 6, 90000, 5, 30, 4, 2, 3000), {}},
        {"an equal score and stage beat nothing", Game(false, 8, 312000, 14, 1, 1, 1, 60), {}},
        {"a won game",
         Game(true, 10, 400000, 20, 60, 0, 0, 2200),
         {"New best stage!", "New best score!", "Longest combo: 20"}},
        {"a longer combo alone", Game(false, 3, 20000, 15, 10, 3, 0, 900), {"Longest combo: 15"}},
    };
    for (const auto& c : cases) {
        const CRecords after = AddGame(before, c.game);
        EXPECT_EQ(after.games, 42) << c.what;
        EXPECT_EQ(after.won, c.game.won ? 4 : 3) << c.what;
        EXPECT_EQ(after.bestStage, std::max(8, c.game.stage)) << c.what;
        EXPECT_EQ(after.bestScore, std::max(312000, c.game.score)) << c.what;
        // The date moves only with a strictly higher score: the second case equals 312000 and must
        // keep the older date.
        EXPECT_EQ(after.bestScoreDate, c.game.score > 312000 ? c.game.date : before.bestScoreDate) << c.what;
        EXPECT_EQ(after.longestCombo, std::max(14, c.game.longestCombo)) << c.what;
        EXPECT_EQ(after.greats, 1200 + c.game.greats) << c.what;
        EXPECT_EQ(after.misses, 80 + c.game.misses) << c.what;
        EXPECT_EQ(after.bads, 40 + c.game.bads) << c.what;
        EXPECT_EQ(after.frames, 216000 + c.game.frames) << c.what;
        std::vector<std::string> english;
        const std::vector<std::string> lines = WhatWasBeaten(before, c.game);
        // The lines come in pairs with the English one second, so the loop below reads the odd
        // indexes. An odd number of lines would mean a pair is broken, and the case stops here.
        ASSERT_EQ(lines.size() % 2, 0u) << c.what;
        for (std::size_t i = 1; i < lines.size(); i += 2) english.push_back(lines[i]);
        EXPECT_EQ(english, c.beaten) << c.what;
    }
    // A watched or practice game adds its time alone; the first game ever beats nothing.
    CRecordsGame watched = Game(true, 10, 999999, 99, 9, 9, 9, 1234);
    // Its score of 999999 and combo of 99 would beat the sample, so this flag alone is what keeps
    // them out.
    watched.counted = false;
    CRecords expected = before;
    expected.frames += 1234;
    EXPECT_EQ(AddGame(before, watched), expected);
    EXPECT_TRUE(WhatWasBeaten(before, watched).empty());
    EXPECT_TRUE(WhatWasBeaten(CRecords(), Game(false, 2, 5000, 2, 2, 1, 0, 600)).empty());
    // The counts stop at the largest number they hold.
    CRecords full = before;
    // Adding the 1234 frames to a count only 10 below the limit would overflow a signed number,
    // which is undefined. The sum has to be held at LLONG_MAX instead.
    full.frames = LLONG_MAX - 10;
    EXPECT_EQ(AddGame(full, watched).frames, LLONG_MAX);
}

// ParseRecords returns an empty string when it succeeds and the reason when it does not. The test
// goes from round trips to refusals, and then to the outermost values that are still taken.
TEST(RecordsTest, TheTextReadsBackAndWhatCannotBeReadIsRefusedNamingTheLine) {
    CRecords read;
    ASSERT_EQ(ParseRecords(FormatRecords(Sample()), read), "");
    EXPECT_EQ(read, Sample());
    // The record still holds the sample here, so reading the text of empty records must bring each
    // field back to its default and not just set the ones it finds.
    ASSERT_EQ(ParseRecords(FormatRecords(CRecords()), read), "");
    EXPECT_EQ(read, CRecords());
    ASSERT_EQ(ParseRecords("version 1\r\ngames 2\r\n", read), "") << "CRLF lines read too";
    EXPECT_EQ(read.games, 2);
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "they give no version"},
        {"# only a comment\n", "they give no version"},
        {"games 3\nversion 1\n", "line 1: the records begin with their version"},
        {"version 2\ngames 3\n", "they were written by a later version of the game (records version 2)"},
        {"version 1\ngames -1\n", "line 2: games takes a whole number from 0"},
        {"version 1\nfast 1\n", "line 2: there is no record called fast"},
        {"version 1\nbest-stage 11\n", "line 2: best-stage takes a number from 0 to 10"},
        {"version 1\nbest-score 1x\n", "line 2: best-score takes a whole number"},
        {"version 1\nlongest-combo 99999999999\n", "line 2: longest-combo takes a whole number from 0"},
        {"version 1\nbest-score-date 2026 12\n", "line 2: best-score-date takes a short text"},
        {"version 1\nbest-stage -1\n", "line 2: best-stage takes a number from 0 to 10"},
        {"version 1\nbest-score -2\n", "line 2: best-score takes a whole number"},
        {"version 1\nlongest-combo -1\n", "line 2: longest-combo takes a whole number from 0"},
        {"version 1\nbest-score-date " + std::string(65, 'x') + "\n", "line 2: best-score-date takes a short text"},
        {"version 1\nbest-score-date 2026\x7F\n", "line 2: best-score-date takes a short text"},
    };
    for (const auto& c : cases) {
        // Filled before each parse, so a refusal that comes after some good lines would show any
        // field already overwritten.
        CRecords records = Sample();
        const std::string why = ParseRecords(c.text, records);
        // A reverse search from position 0 can match only at the start, so it returns 0 when the
        // message begins with the expected words. The table can then give just the opening of a
        // longer message.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << " said: " << why;
        EXPECT_EQ(records, Sample()) << c.text << ": the records are left alone";
    }
    // Each field's own edges are taken.
    CRecords edges;
    // A score of -1 is taken although -2 is refused above. The date runs to its full 64 characters
    // and uses both ends of the printable range, '!' and '~', while 65 characters, a space or 0x7F
    // are refused.
    ASSERT_EQ(
        ParseRecords("version 1\nbest-stage 0\nbest-score -1\nbest-score-date !" + std::string(63, '~') + "\n", edges),
        "");
    EXPECT_EQ(edges.bestStage, 0);
    EXPECT_EQ(edges.bestScore, -1);
    EXPECT_EQ(edges.bestScoreDate, "!" + std::string(63, '~'));
}

// MergeRecordsText takes the stored text, the base that the tab once read, and the tab's own text,
// in that order. Counts grow by the difference between own and base, and bests are taken from the
// better side.
TEST(RecordsTest, TwoTabsRecordsMergeAddingWhatEachPlayed) {
    // Both tabs read Sample(); tab A stored a won game, then tab B stores a lost one.
    const CRecords base = Sample();
    // This tab now has 42 games, 4 of them won, 218200 frames and the score of 400000. Its combo
    // of 9 does not pass the 14 it started with.
    const CRecords a = AddGame(base, Game(true, 10, 400000, 9, 60, 0, 0, 2200));
    // This tab has 42 games, 217500 frames and the longer combo of 16, but no better stage or
    // score.
    const CRecords b = AddGame(base, Game(false, 5, 50000, 16, 20, 5, 1, 1500));
    CRecords merged;
    // Games become 42 + (42 - 41) = 43 and frames 218200 + (217500 - 216000) = 219700. Adding the
    // two totals instead would count the 41 shared games twice.
    ASSERT_EQ(ParseRecords(MergeRecordsText(FormatRecords(a), FormatRecords(base), FormatRecords(b)), merged), "");
    CRecords expected = AddGame(a, Game(false, 5, 50000, 16, 20, 5, 1, 1500));
    EXPECT_EQ(merged, expected);
    // The other way round: the local tab's better stage, score (with its date) and combo win.
    ASSERT_EQ(ParseRecords(MergeRecordsText(FormatRecords(b), FormatRecords(base), FormatRecords(a)), merged), "");
    EXPECT_EQ(merged, AddGame(b, Game(true, 10, 400000, 9, 60, 0, 0, 2200)));
    // An equal best score keeps the stored one's date; a local file with less than its base
    // (another program reset it) takes nothing away.
    CRecords same = Sample();
    same.bestScoreDate = "2026-12-31T00:00:00Z";
    CRecords less = Sample();
    // Against the base this is 1 - 41 = -40 games, which must count as no games played and not be
    // subtracted.
    less.games = 1;
    less.frames = 0;
    // The stored text and the base are both the sample, so any change in the result could come
    // only from the local side.
    for (const CRecords* local : {&same, &less}) {
        ASSERT_EQ(
            ParseRecords(MergeRecordsText(FormatRecords(Sample()), FormatRecords(Sample()), FormatRecords(*local)),
                         merged),
            "");
        EXPECT_EQ(merged, Sample());
    }
    // Nothing stored yet: the tab's own; a damaged side never wins over a readable one.
    EXPECT_EQ(MergeRecordsText("", "", FormatRecords(b)), FormatRecords(b));
    // With one side unreadable there is no difference to add, so the other side's text comes back
    // whole and is compared as text.
    EXPECT_EQ(MergeRecordsText("version 9\n", FormatRecords(base), FormatRecords(b)), FormatRecords(b));
    EXPECT_EQ(MergeRecordsText(FormatRecords(a), FormatRecords(base), "garbage"), FormatRecords(a));
}

// Each file is read, then a game is added through the same object. The add must report that the
// file stays as it is, leave its bytes untouched and still count the game in memory.
TEST(RecordsFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    test::CScratchDir dir;
    const std::string path = dir.File("records.txt");
    // The contents are strings with their own length because one case holds a NUL byte: its 18
    // bytes would end after "version 1" if the length were not given.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"damaged", "version 1\ngames lots\n", "line 2: games takes"},
        {"newer", "version 7\ngames 3\nstars 9\n", "they were written by a later version"},
        {"binary", std::string("version 1\0games 3\n", 18), "it is not a records file"},
        {"too large", "version 1\n" + std::string(kMaxRecordsBytes, '#'), "it is larger than"},
    };
    for (const auto& c : cases) {
        test::WriteFile(path, c.bytes);
        CRecordsFile file(path);
        EXPECT_EQ(file.Read().rfind(c.why, 0), 0u) << c.what;
        // After a failed read the object holds empty records, which is why the game added below
        // makes the count 1.
        EXPECT_EQ(file.Records(), CRecords()) << c.what;
        const std::string why = file.Add(Game(false, 4, 30000, 3, 10, 2, 1, 900));
        EXPECT_NE(why.find("it is left as it is"), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(test::ReadFile(path), c.bytes) << c.what << ": the file is as it was";
        EXPECT_EQ(file.Records().games, 1) << c.what << ": the game counts in memory";
    }
    // A file of the largest size read is read; one byte more is refused (above).
    std::string largest = FormatRecords(Sample());
    // The filler is one comment line, which the parser passes over, so the records still equal the
    // sample. The 1 taken off leaves room for the line end and makes the size exactly
    // kMaxRecordsBytes.
    largest += std::string(kMaxRecordsBytes - largest.size() - 1, '#') + "\n";
    ASSERT_EQ(largest.size(), kMaxRecordsBytes);
    test::WriteFile(path, largest);
    CRecordsFile full(path);
    EXPECT_EQ(full.Read(), "");
    EXPECT_EQ(full.Records(), Sample());
    // A folder where the file should be; no place at all.
    CRecordsFile folder(dir.path);
    EXPECT_EQ(folder.Read(), "it is not a regular file");
    // With an empty path there is nothing to read, which is no failure, but a game cannot be
    // written. The add says so and keeps the game in memory.
    CRecordsFile nowhere("");
    EXPECT_EQ(nowhere.Read(), "");
    EXPECT_EQ(nowhere.Add(Game(false, 1, 0, 0, 0, 1, 0, 60)), "there is no place for them");
    EXPECT_EQ(nowhere.Records().games, 1);
}

// Both objects read before either writes, so neither has seen the other's game when it adds its
// own. An add that wrote only its own records would lose games here.
TEST(RecordsFileTest, TwoGamesRunningAtOnceBothCount) {
    test::CScratchDir dir;
    const std::string path = dir.File("records.txt");
    CRecordsFile first(path), second(path);
    ASSERT_EQ(first.Read(), "") << "a missing file holds no records yet";
    ASSERT_EQ(second.Read(), "");
    ASSERT_EQ(first.Add(Game(false, 4, 30000, 3, 10, 2, 1, 900)), "");
    ASSERT_EQ(second.Add(Game(true, 10, 300000, 12, 70, 0, 0, 2200)), "");
    ASSERT_EQ(first.Add(Game(false, 2, 5000, 1, 3, 4, 0, 500)), "");
    CRecordsFile reader(path);
    ASSERT_EQ(reader.Read(), "");
    // The expected sums cover all three games: greats 10 + 70 + 3 = 83 and frames 900 + 2200 + 500
    // = 3600.
    EXPECT_EQ(reader.Records().games, 3);
    EXPECT_EQ(reader.Records().won, 1);
    EXPECT_EQ(reader.Records().bestScore, 300000);
    EXPECT_EQ(reader.Records().greats, 83);
    EXPECT_EQ(reader.Records().frames, 3600);
    EXPECT_EQ(first.Records(), reader.Records()) << "the last writer knows the other's games";
}

TEST(RecordsFileTest, AGameThatCouldNotBeWrittenIsWrittenWithTheNext) {
    test::CScratchDir dir;
    const std::string path = dir.File("records.txt");
    CRecordsFile file(path, 0);
    {
        // This takes the lock that the add needs, the file's path with ".lock" after it. The
        // braces set how long it is held: the lock must be gone before the next add, which has to
        // succeed.
        CFileLock other(path + ".lock", dir.path, 0);
        ASSERT_TRUE(other.Held());
        const std::string why = file.Add(Game(false, 3, 20000, 2, 8, 2, 0, 700));
        EXPECT_NE(why.find("is locked by another game"), std::string::npos) << why;
        EXPECT_EQ(file.Records().games, 1);
    }
    // This one add must write both games: the reader below finds 2 games and 700 + 1300 = 2000
    // frames.
    ASSERT_EQ(file.Add(Game(false, 5, 40000, 6, 20, 3, 1, 1300)), "");
    CRecordsFile reader(path);
    ASSERT_EQ(reader.Read(), "");
    EXPECT_EQ(reader.Records().games, 2);
    EXPECT_EQ(reader.Records().frames, 2000);
    // A failed write (its folder gone) keeps the game for the next.
    CRecordsFile lost(dir.File("gone/records.txt"));
    EXPECT_NE(lost.Add(Game(false, 1, 0, 0, 0, 1, 0, 60)), "");
    EXPECT_EQ(lost.Records().games, 1);
}

// Title lines come as a pair with the English one second, like those of WhatWasBeaten.
TEST(RecordsTest, TheTitleLineAndTheReport) {
    EXPECT_TRUE(TitleRecordLines(CRecords()).empty()) << "nothing before the first game";
    const std::vector<std::string> lines = TitleRecordLines(Sample());
    ASSERT_EQ(lines.size(), 2u);
    // The literal is split after each separator because a hex escape takes in all the hex digits
    // that follow it: "\x45" joined to "312000" would be read as one number.
    EXPECT_EQ(lines[1],
              "Best: stage 8\x81\x45"
              "312000\x81\x45"
              "41 games");
    const std::string report = RecordsReport(Sample());
    EXPECT_NE(report.find("best score:    312000 (2026-12-01T10:00:00Z)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("time played:   1:00:00\n"), std::string::npos) << report;
    EXPECT_NE(RecordsReport(CRecords()).find("best stage:    -\n"), std::string::npos);
    // The records lie beside the score file: the last part of its path is replaced and the folder
    // kept. An empty path stays empty, which CRecordsFile takes as having no place.
    EXPECT_EQ(RecordsFilePath("score.dat"), "records.txt");
    EXPECT_EQ(RecordsFilePath("/home/p/.local/share/tornelle/score.dat"), "/home/p/.local/share/tornelle/records.txt");
    EXPECT_EQ(RecordsFilePath(""), "");
}

// Records differing in any one field are not equal; a game's frames below 0 add nothing; the
// title's score is never shown below 0 (no game won yet); the version starts at 1.
TEST(RecordsTest, EachFieldCountsAndNothingGoesBelowZero) {
    // One change for each field, so a comparison that leaves a field out fails with that field's
    // index. A new field in the records needs a line here too.
    const std::vector<void (*)(CRecords&)> changes = {
        [](CRecords& r) { ++r.games; },
        [](CRecords& r) { ++r.won; },
        [](CRecords& r) { ++r.bestStage; },
        [](CRecords& r) { ++r.bestScore; },
        [](CRecords& r) { r.bestScoreDate += "x"; },
        [](CRecords& r) { ++r.longestCombo; },
        [](CRecords& r) { ++r.greats; },
        [](CRecords& r) { ++r.misses; },
        [](CRecords& r) { ++r.bads; },
        [](CRecords& r) { ++r.frames; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        CRecords changed = Sample();
        changes[i](changed);
        EXPECT_NE(changed, Sample()) << "field " << i;
    }
    for (const std::int64_t frames : {0, -5}) {
        CRecordsGame idle;
        idle.frames = frames;
        EXPECT_EQ(AddGame(Sample(), idle).frames, Sample().frames) << frames;
    }
    CRecords none = Sample();
    none.bestScore = -1;
    // The score must follow directly after the stage, at position 13, as 0 between two separators.
    // A printed -1 would not be found there.
    EXPECT_EQ(TitleRecordLines(none)[1].find("\x81\x45"
                                             "0\x81\x45"),
              std::string("Best: stage 8").size());
    CRecords read;
    // Version 0 gets the same answer as a missing version line, and not the one for later
    // versions.
    EXPECT_EQ(ParseRecords("version 0\n", read), "line 1: the records begin with their version");
}

// The report and the title line, whole, for the sample and for a first game at every edge.
TEST(RecordsTest, TheReportAndTitleLineAtTheirEdges) {
    EXPECT_EQ(RecordsReport(Sample()),
              "games played:  41\ngames won:     3\nbest stage:    8\nbest score:    312000 (2026-12-01T10:00:00Z)\n"
              "longest combo: 14\ngreats:        1200\nmisses:        80\nbads:          40\ntime played:   1:00:00\n");
    CRecords first;
    first.games = 1;
    first.bestStage = 1;
    first.bestScore = 0;
    // That is 3599 seconds, one short of an hour, so minutes and seconds both stand at 59.
    first.frames = 60 * 3599;
    EXPECT_EQ(RecordsReport(first),
              "games played:  1\ngames won:     0\nbest stage:    1\nbest score:    0\n"
              "longest combo: 0\ngreats:        0\nmisses:        0\nbads:          0\ntime played:   0:59:59\n");
    EXPECT_EQ(TitleRecordLines(first)[1],
              "Best: stage 1\x81\x45"
              "0\x81\x45"
              "1 game");
    // With no game played the score is a dash, while the first game's score of 0 above is printed
    // as a number.
    CRecords none;
    EXPECT_NE(RecordsReport(none).find("best score:    -\n"), std::string::npos) << RecordsReport(none);
}
