// The stage table: rows of the file, the stage records built from them, their line numbers and
// the check of a loaded table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/stage_table.h"
#include "game/game_main.h"
#include "test_support.h"

namespace {

using Ints = std::vector<std::int32_t>;

// A ring of 28 kinds with every kind on it.
const Ints kRing = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 1, 2, 3, 0};

// Puts the comma before each value except the first, so {2, 3} gives "2,3" with no trailing comma,
// and an empty list gives an empty string.
std::string Join(const Ints& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// A stage line: the recipe, 100 and the ring, with its CR LF.
std::string StageLine(const Ints& recipe, const Ints& ring = kRing) {
    // An empty recipe leaves out its comma too, so the line begins with "100,". With {2, 3} it
    // begins "2,3,100,0,1,2".
    return (recipe.empty() ? "" : Join(recipe) + ",") + "100," + Join(ring) + "\r\n";
}

// The loader drops the first line that is not blank as the header. This one has a 100 in the
// middle like a stage line, so it would turn up as an extra stage if it were not dropped.
const std::string kHeader = "recipe,100,squares\r\n";

// Takes the kinds alone, so rings can be compared whatever their used flags say.
Ints Kinds(const CGameMain::CStage& stage) {
    Ints kinds;
    for (const CGameMain::CPanel& panel : stage.panels) kinds.push_back(panel.kind);
    return kinds;
}

class StageTableTest : public ::testing::Test {
protected:
    // Loads a table file made of bytes into a fresh scene's stages.
    const std::vector<CGameMain::CStage>& Load(const std::string& bytes) {
        test::WriteFile(dir.File("stage.csv"), bytes);
        // LoadStages adds to what the scene already holds. A test that loads twice into this scene
        // must clear both stages and stageLines first, or use a scene of its own.
        game.LoadStages(dir.File("stage.csv"));
        return game.stages;
    }

    // Members are built in this order and destroyed in reverse, so the installed kit is there
    // before the scene and outlives it.
    test::CInstalledKit installed;
    test::CScratchDir dir;
    CGameMain game;
};

TEST_F(StageTableTest, ReadsOneRowOfFieldsPerNonBlankLine) {
    test::WriteFile(dir.File("stage.csv"), "\r\nh,x\r\n\r\n1,,2\r\n   \r\n,,\r\n");
    std::vector<std::vector<std::string>> rows;
    Ints lines;
    ReadStageRows(rows, dir.File("stage.csv"), &lines);
    // Empty fields are dropped, so "1,,2" has two fields, and a line of commas gives a row with
    // none. A line of spaces is not blank: it is one field of three spaces.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"h", "x"}, {"1", "2"}, {"   "}, {}}));
    EXPECT_EQ(lines, (Ints{2, 4, 5, 6}));
    // The reader must have closed its file by the time it returns.
    EXPECT_EQ(installed.kit.Files().OpenCount(), 0u);
}

TEST_F(StageTableTest, FilesWithoutStageLinesGiveAnEmptyTable) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"header only", kHeader},
        {"blank lines only", "\r\n\r\n\r\n"},
        {"header and blank lines", "\r\n" + kHeader + "\r\n"},
        // Without CR LF the whole file is one line: the header.
        {"LF-only file of one piece", "h\n1,100,0\n2,100,0\n"},
    };
    // Each case gets a new scene, because stages left from an earlier case would hide a table that
    // should be empty.
    for (const Case& c : cases) {
        CGameMain scene;
        test::WriteFile(dir.File("stage.csv"), c.bytes);
        scene.LoadStages(dir.File("stage.csv"));
        EXPECT_TRUE(scene.stages.empty()) << c.name;
        EXPECT_TRUE(scene.stageLines.empty()) << c.name;
    }
    CGameMain scene;
    // A missing file is no error at this level; it leaves the table empty, and the table check
    // later reports 0 stages.
    scene.LoadStages(dir.File("missing.csv"));
    EXPECT_TRUE(scene.stages.empty());
}

TEST_F(StageTableTest, BuildsRecordsFromTheFieldsInOrder) {
    struct Case {
        const char* name;
        // A field is read as the number at its start: " 100" and "100a" are both 100, "egg" is 0,
        // and a zero byte ends the number. In the LF-only case the fields are "1", "2\n3",
        // "100\n0" and "1\n", which read as 1, 2, 100 and 1.
        std::string line;  // one stage line after a header
        // The values before the first 100. Without a 100 the whole line is recipe and the ring
        // stays empty.
        Ints recipe;
        // The values after the first 100, with any further 100 left out: "2,100,4,100,5,+100"
        // gives 4 and 5.
        Ints kinds;
    } cases[] = {
        {"recipe then ring", StageLine({2, 3}), {2, 3}, kRing},
        {"flour twice and an egg",
         "1,1,4,100,0," + Join(Ints(27, 1)) + "\r\n",
         {1, 1, 4},
         [] {
             // The line has one 0 followed by 27 ones after its 100, so the expected ring is 28
             // ones with the first changed to 0.
             Ints kinds(28, 1);
             kinds[0] = 0;
             return kinds;
         }()},
        {"empty field is no 0", "2,,3,100,4\r\n", {2, 3}, {4}},
        {"leading and trailing commas", ",2,3,100,4,\r\n", {2, 3}, {4}},
        {"space before 100 separates", "2, 100,4\r\n", {2}, {4}},
        {"letter after 100 separates", "2,100a,4\r\n", {2}, {4}},
        {"later 100s are skipped", "2,100,4,100,5,+100\r\n", {2}, {4, 5}},
        {"1000 is a value", "1000,100,1000\r\n", {1000}, {1000}},
        {"empty recipe", StageLine({}), {}, kRing},
        {"no separator", "1,2,3\r\n", {1, 2, 3}, {}},
        {"only commas", ",,,,\r\n", {}, {}},
        {"only spaces", "   \r\n", {0}, {}},
        {"text converts to 0", "egg,100,spot,-1\r\n", {0}, {0, -1}},
        {"out-of-range values clamp", "99999999999,100,-99999999999\r\n", {2147483647}, {-2147483647 - 1}},
        // Lines ended by LF alone run together; a field spanning an LF is the number before it.
        {"LF-only lines", "1,2\n3,100\n0,1\n", {1, 2}, {1}},
        {"zero byte inside a field",
         std::string("2\0"
                     "9,100,3",
                     9) +
             "\r\n",
         {2},
         {3}},
    };
    for (const Case& c : cases) {
        CGameMain scene;
        test::WriteFile(dir.File("stage.csv"), kHeader + c.line);
        scene.LoadStages(dir.File("stage.csv"));
        // Must stop the test on failure, since the next line takes the first stage by index.
        ASSERT_EQ(scene.stages.size(), 1u) << c.name;
        const CGameMain::CStage& stage = scene.stages[0];
        EXPECT_EQ(stage.recipe, c.recipe) << c.name;
        // The flags run parallel to the recipe, one for each entry including repeated ones, and
        // start out false.
        EXPECT_EQ(stage.collected, std::vector<bool>(c.recipe.size(), false)) << c.name;
        EXPECT_EQ(Kinds(stage), c.kinds) << c.name;
        for (const CGameMain::CPanel& panel : stage.panels) EXPECT_FALSE(panel.used) << c.name;
    }
}

TEST_F(StageTableTest, BlankLinesAreNeitherHeaderNorStages) {
    const auto& stages = Load("\r\n\r\n" + kHeader + "\r\n" + StageLine({2}) + "\r\n" + StageLine({3}));
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].recipe, Ints{2});
    EXPECT_EQ(stages[1].recipe, Ints{3});
    EXPECT_EQ(game.stageLines, (Ints{5, 7}));
}

TEST_F(StageTableTest, A1200ByteLineBecomesTwoStagesOnTheSameLine) {
    // "1," 600 times: the first 999 bytes hold 500 ones, the last 201 bytes 100 more.
    std::string line;
    for (int i = 0; i < 600; ++i) line += "1,";
    // The cut after 999 bytes falls between a 1 and its comma: 499 pairs make 998 bytes, and one
    // more 1 makes 500 ones. The rest is a comma and 100 pairs, 201 bytes, and the empty field
    // before that comma is dropped.
    const auto& stages = Load(kHeader + line + "\r\n" + StageLine({4}));
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].recipe, Ints(500, 1));
    EXPECT_EQ(stages[1].recipe, Ints(100, 1));
    // The line has no 100, so everything went into the recipe.
    EXPECT_TRUE(stages[0].panels.empty());
    EXPECT_EQ(stages[2].recipe, Ints{4});
    // Both pieces carry the number of the line they came from, and the next line is still 3, so
    // numbering follows the file and not the stages.
    EXPECT_EQ(game.stageLines, (Ints{2, 2, 3}));
}

TEST_F(StageTableTest, IdenticalLinesGiveEqualIndependentRecords) {
    Load(kHeader + StageLine({1, 2}) + StageLine({1, 2}));
    ASSERT_EQ(game.stages.size(), 2u);
    // Marks progress in the first record, as play would; shared storage between equal lines would
    // make it show in the second.
    game.stages[0].panels[0].used = true;
    game.stages[0].collected[0] = true;
    EXPECT_FALSE(game.stages[1].panels[0].used);
    EXPECT_FALSE(game.stages[1].collected[0]);
    EXPECT_EQ(Kinds(game.stages[0]), Kinds(game.stages[1]));
    EXPECT_EQ(game.stages[0].recipe, game.stages[1].recipe);
}

// Ten playable stage lines after the header: stage s is on line s + 2 of the file.
std::vector<std::string> PlayableLines() {
    // Both recipe entries stay within the allowed 1 to 5: stage 0 gets {1, 3}, and stage 4 gets
    // {5, 2} because the remainder wraps.
    std::vector<std::string> lines;
    for (int s = 0; s < 10; ++s) lines.push_back(StageLine({1 + s % 5, 1 + (s + 2) % 5}));
    return lines;
}

// Adds nothing between lines, so each line must bring its own line end.
std::string Table(const std::vector<std::string>& lines) {
    std::string bytes = kHeader;
    for (const std::string& line : lines) bytes += line;
    return bytes;
}

TEST_F(StageTableTest, CheckNamesTheFirstFaultWithItsStageAndLine) {
    // Each ring differs from the valid one in a single way. The bad kinds sit at squares 12, 27
    // and 0, so the check has to cover the middle and both ends.
    Ints ring27(kRing.begin(), kRing.end() - 1);
    Ints ring29 = kRing;
    ring29.push_back(0);
    Ints ringBadKind = kRing;
    ringBadKind[12] = 7;
    Ints ringNegative = kRing;
    ringNegative[27] = -1;
    Ints ringFirstBad = kRing;
    ringFirstBad[0] = 6;
    struct Case {
        const char* name;
        std::size_t stage;  // the stage line to replace, or 10 and more to change nothing
        std::string line;
        std::string message;
    } cases[] = {
        {"playable", 10, "", ""},
        {"27 squares", 3, StageLine({1}, ring27), "file/stage.csv line 5 (stage 3): 27 squares, 28 needed"},
        {"29 squares", 0, StageLine({1}, ring29), "file/stage.csv line 2 (stage 0): 29 squares, 28 needed"},
        {"no ring", 9, "1,2,3\r\n", "file/stage.csv line 11 (stage 9): 0 squares, 28 needed"},
        {"kind 7", 4, StageLine({1}, ringBadKind),
         "file/stage.csv line 6 (stage 4): square 12 has kind 7, 0 to 5 allowed"},
        {"kind -1", 1, StageLine({1}, ringNegative),
         "file/stage.csv line 3 (stage 1): square 27 has kind -1, 0 to 5 allowed"},
        {"the first square", 7, StageLine({1}, ringFirstBad),
         "file/stage.csv line 9 (stage 7): square 0 has kind 6, 0 to 5 allowed"},
        {"recipe 0", 2, StageLine({1, 0}), "file/stage.csv line 4 (stage 2): recipe entry 1 is 0, 1 to 5 allowed"},
        {"recipe 1000", 8, StageLine({1000}),
         "file/stage.csv line 10 (stage 8): recipe entry 0 is 1000, 1 to 5 allowed"},
        {"recipe 6", 5, StageLine({6}), "file/stage.csv line 7 (stage 5): recipe entry 0 is 6, 1 to 5 allowed"},
        {"empty recipe", 6, StageLine({}),
         "file/stage.csv line 8 (stage 6): empty recipe: with nothing to collect the dish can never be cooked"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = PlayableLines();
        // Stage 10 lies past the ten lines, which leaves the playable table unchanged for the case
        // that expects no message.
        if (c.stage < lines.size()) lines[c.stage] = c.line;
        CGameMain scene;
        test::WriteFile(dir.File("stage.csv"), Table(lines));
        scene.LoadStages(dir.File("stage.csv"));
        // Replacing a line keeps the count at ten; with any other count the check would report
        // that and never reach the fault under test.
        ASSERT_EQ(scene.stages.size(), 10u) << c.name;
        EXPECT_EQ(CheckStageTable(scene.stages, scene.stageLines), c.message) << c.name;
    }
}

TEST_F(StageTableTest, CheckCountsStagesFirst) {
    std::vector<std::string> lines = PlayableLines();
    lines.pop_back();
    // Stage 0 is now faulty as well, in its recipe and its missing ring, yet the message must be
    // about the count.
    lines[0] = "7,100\r\n";
    Load(Table(lines));
    EXPECT_EQ(CheckStageTable(game.stages, game.stageLines), "file/stage.csv: 9 stages, 10 needed");
    EXPECT_EQ(CheckStageTable({}, {}), "file/stage.csv: 0 stages, 10 needed");
    // The third argument is the file name used in the message; left out, it is file/stage.csv.
    EXPECT_EQ(CheckStageTable({}, {}, "other.csv"), "other.csv: 0 stages, 10 needed");
}

TEST_F(StageTableTest, CheckNamesWrongLineEndsAsTheCause) {
    // The playable table with its CR LF line ends replaced.
    auto withEnds = [](const std::string& end) {
        std::string bytes = Table(PlayableLines());
        std::string out;
        // Steps from one CR LF to the next, and next + 2 skips the pair. This relies on the table
        // ending with CR LF, as otherwise the last search would find nothing.
        for (std::size_t at = 0, next; at < bytes.size(); at = next + 2) {
            next = bytes.find("\r\n", at);
            out += bytes.substr(at, next - at) + end;
        }
        return out;
    };
    std::string mixed = Table(PlayableLines());
    // The inner search finds the end of the header, the outer one the next line end after it.
    // Stages 0 and 1 then run together into one line, which leaves nine stages.
    mixed.replace(mixed.find("\r\n", mixed.find("\r\n") + 2), 2, "\n");  // line 2 ends with LF alone
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"LF only", withEnds("\n"),
         "file/stage.csv: lines end with LF only; the table needs CR LF line ends (0 stages found, 10 needed)"},
        {"CR only", withEnds("\r"),
         "file/stage.csv: lines end with CR only; the table needs CR LF line ends (0 stages found, 10 needed)"},
        {"one LF alone", mixed,
         "file/stage.csv: line 2 ends with LF alone; the table needs CR LF line ends (9 stages found, 10 needed)"},
        {"CR LF", Table(PlayableLines()), ""},
    };
    for (const Case& c : cases) {
        CGameMain scene;
        test::WriteFile(dir.File("stage.csv"), c.bytes);
        scene.LoadStages(dir.File("stage.csv"));
        // The line ends are a separate argument, taken from the file itself. Without it the check
        // can only report the count, as in the test above, and not the cause.
        EXPECT_EQ(CheckStageTable(scene.stages, scene.stageLines, kStageTablePath, FileLineEnds(dir.File("stage.csv"))),
                  c.message)
            << c.name;
    }
    // A fault in a stage, not the count, goes in the brackets with its stage: the header runs
    // into stage line 0, and the eleventh line makes up the count.
    for (const auto& bad : {std::make_pair(4, "stage 3"), std::make_pair(1, "stage 0")}) {
        std::vector<std::string> lines = PlayableLines();
        lines.push_back(lines[0]);
        // The header swallows lines[0], so lines[1] becomes stage 0 and lines[4] becomes stage 3.
        // The replaced line has a ring of one square.
        lines[static_cast<std::size_t>(bad.first)] = "1,100,0\r\n";
        std::string bytes = Table(lines);
        // The first CR LF in the table is the header's, so this joins the header and the first
        // stage line into one line, which is dropped as the header.
        bytes.replace(bytes.find("\r\n"), 2, "\r");  // the header ends with CR alone
        game.stages.clear();                         // loading adds to the scene's table
        game.stageLines.clear();
        Load(bytes);
        EXPECT_EQ(CheckStageTable(game.stages, game.stageLines, kStageTablePath, FileLineEnds(dir.File("stage.csv"))),
                  "file/stage.csv: line 1 ends with CR alone; the table needs CR LF line ends (" +
                      std::string(bad.second) + ": 1 squares, 28 needed)");
    }
}

TEST_F(StageTableTest, CheckLooksOnlyAtTheStagesThatArePlayed) {
    std::vector<std::string> lines = PlayableLines();
    lines.push_back("9,100,9\r\n");  // stage 10 is never played
    Load(Table(lines));
    // The eleventh stage is loaded with the rest; its kind 9 would be a fault if the check went
    // past the tenth.
    ASSERT_EQ(game.stages.size(), 11u);
    EXPECT_EQ(CheckStageTable(game.stages, game.stageLines), "");
}

TEST_F(StageTableTest, CheckCountsFileLinesPastBlankLinesAndPieces) {
    std::vector<std::string> lines = PlayableLines();
    std::string longLine(1100, ' ');  // two stages of spaces, both on file line 3
    lines.insert(lines.begin(), longLine + "\r\n\r\n");
    // Two lines go because the long one counts twice: its two pieces and the eight lines left make
    // the ten stages the check needs.
    lines.pop_back();
    lines.pop_back();
    Load("\r\n" + Table(lines));
    ASSERT_EQ(game.stages.size(), 10u);
    EXPECT_EQ(game.stageLines[0], 3);
    EXPECT_EQ(game.stageLines[1], 3);
    EXPECT_EQ(game.stageLines[2], 5);
    // A piece made of spaces has the recipe {0}, which is a fault too, but the number of squares
    // is checked before the recipe.
    EXPECT_EQ(CheckStageTable(game.stages, game.stageLines), "file/stage.csv line 3 (stage 0): 0 squares, 28 needed");
}

TEST_F(StageTableTest, CheckWithoutLineNumbersStillNamesTheStage) {
    Load(Table(PlayableLines()));
    // Shortens the loaded record and not the file, so the check judges the stages it is given.
    game.stages[7].panels.pop_back();
    // With no line numbers to look up, the message leaves out the line and keeps the stage number.
    EXPECT_EQ(CheckStageTable(game.stages, {}), "file/stage.csv (stage 7): 27 squares, 28 needed");
}

}  // namespace
