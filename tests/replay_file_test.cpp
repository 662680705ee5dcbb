// Replay files: the text written and read back, the lines refused, the content's identity and
// which of last.replay and best.replay a finished game replaces.
#include <gtest/gtest.h>

#include "kit/files.h"
#include "kit/kit.h"
#include "shell/content_identity.h"
#include "shell/replay_file.h"
#include "test_support.h"

namespace {

// A finished game's replay with the score left to the caller. The last press at 2194 keeps the
// 2204 frames well within the reach that ParseReplay allows. The seed fits only an unsigned 64-bit
// number, so reading it through a signed type or a double would not give it back.
CReplayRecord Sample(std::int32_t score) {
    CReplayRecord record;
    record.seed = 18446744073709551615ull;  // the largest: a clock's nanoseconds fit easily
    record.presses = {2, 4, 30, 2194};
    record.skips = {5};
    record.frames = 2204;
    record.score = score;
    record.stage = 10;
    record.result = "won";
    record.date = "2026-12-17T03:45:00Z";
    record.content = {"0123456789abcdef", "fedcba9876543210"};
    return record;
}

// Compares field by field to show that a text round trip loses nothing and that a refusal changes
// nothing. A field added to the replay's text must be added here, or its loss goes unnoticed.
bool Same(const CReplayRecord& a, const CReplayRecord& b) {
    return a.seed == b.seed && a.presses == b.presses && a.skips == b.skips && a.frames == b.frames &&
           a.score == b.score && a.stage == b.stage && a.result == b.result && a.date == b.date &&
           a.content.stages == b.content.stages && a.content.script == b.content.script && a.practice == b.practice &&
           a.start == b.start;
}

}  // namespace

// ParseReplay returns an empty string on success and otherwise the reason. One record is read into
// again and again, so each parse must also replace what the one before it left.
TEST(ReplayFileTest, WhatIsWrittenReadsBackAndPlays) {
    const CReplayRecord written = Sample(1125000);
    CReplayRecord read;
    ASSERT_EQ(ParseReplay(FormatReplay(written), read), "");
    EXPECT_TRUE(Same(read, written)) << FormatReplay(read);
    EXPECT_EQ(read.ButtonsAt(30), kMouseLeft);
    EXPECT_EQ(read.ButtonsAt(31), 0);
    EXPECT_TRUE(read.SkipsBefore(5));
    EXPECT_FALSE(read.SkipsBefore(4));
    EXPECT_FALSE(read.practice);
    EXPECT_EQ(FormatReplay(written).find("mode"), std::string::npos) << "a game's replay reads as before";
    // A practice game's mode and start read back.
    CReplayRecord practice = Sample(7000);
    // The mode has to be set together with the start, because a start past stage 1 without it is
    // refused on reading.
    practice.practice = true;
    practice.start = 9;
    ASSERT_EQ(ParseReplay(FormatReplay(practice), read), "");
    EXPECT_TRUE(read.practice);
    EXPECT_EQ(read.start, 9);
    // The golden replays' own files, written by hand, read as they are: no outcome, no content.
    ASSERT_EQ(ReadReplayFile(test::SourcePath("tests/replays/lost_game.replay"), read), "");
    EXPECT_EQ(read.seed, 22u);
    EXPECT_EQ(read.frames, 762);
    EXPECT_EQ(read.presses.back(), 752);
    // The record held a score of 7000 just before, so -1 shows that a field the file does not give
    // goes back to its default.
    EXPECT_EQ(read.score, -1);
    EXPECT_TRUE(read.content.stages.empty());
    // CR LF line ends, comments and keys of later versions are fine.
    ASSERT_EQ(ParseReplay("# mine\r\nseed 3\r\nframes 9\r\npress 1,2\r\nspeed 2\r\n", read), "");
    EXPECT_EQ(read.presses, (std::vector<int>{1, 2}));
}

// Each text fails for one reason, and where a line is at fault the message gives its number.
// Reasons that concern the whole replay, such as a missing seed, carry no line number.
TEST(ReplayFileTest, WhatCannotPlayIsRefusedNamingTheLine) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"frames 10\n", "it gives no seed"},
        {"seed 1\n", "it gives no frames"},
        {"seed 1\nframes 10\npress 5,3\n", "line 3: press takes rising frame numbers"},
        {"seed 1\nframes 10\npress 0\n", "line 3: press takes"},
        {"seed 1\nframes 10\npress 4,,5\n", "line 3: press takes"},
        {"seed 1\nframes 10\nskip 2x\n", "line 3: skip takes"},
        {"seed -1\nframes 10\n", "line 1: seed takes a whole number"},
        {"seed 99999999999999999999\nframes 10\n", "line 1: seed takes"},
        {"seed 1\nframes 100000001\n", "line 2: frames takes"},
        {"seed 1\nframes 10\nstage 11\n", "line 3: stage takes a number from 1 to 10"},
        {"seed 1\nframes 10\nstage 0\n", "line 3: stage takes a number from 1 to 10"},
        {"seed 1\nframes 10\nresult drawn\n", "line 3: result takes won or lost"},
        {"seed 1\nframes 10\nstages 0123\n", "line 3: stages takes 16 hex digits"},
        {"seed 1\nframes 10\nscript 0123456789ABCDEF\n", "line 3: script takes 16 hex digits"},
        {"seed 1\nframes -1\n", "line 2: frames takes a whole number"},
        {"seed 1\nframes 10\nmode easy\n", "line 3: mode takes normal or practice"},
        {"seed 1\nframes 10\nmode practice\nstart 11\n", "line 4: start takes a number from 1 to 10"},
        {"seed 1\nframes 10\nmode practice\nstart 0\n", "line 4: start takes a number from 1 to 10"},
        {"seed 1\nframes 10\nstart 5\n", "only a practice game (mode practice) starts past stage 1"},
        {"seed 1\nframes 10\nscore -1\n", "line 3: score takes a whole number"},
        {"seed 1\nframes 10\ndate 2026-12-18T02:10:00Z--------------------------------------------x\n",
         "line 3: date takes a short text"},  // 65 characters
        {"seed 1\nframes 10\ndate 2026\x1f\n", "line 3: date takes"},
        {"seed 1\nframes 10\ndate 2026\x7f\n", "line 3: date takes"},
    };
    for (const auto& c : cases) {
        // A filled record shows whether a refusal wrote anything: many cases have a good seed and
        // frames before the bad line, and these must not reach the record.
        CReplayRecord record = Sample(7);
        const std::string why = ParseReplay(c.text, record);
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << " said: " << why;
        EXPECT_TRUE(Same(record, Sample(7))) << c.text << ": the record is left alone";
    }
    test::CScratchDir dir;
    // The length of 16 is given because the text would otherwise end at the NUL after "seed 1".
    test::WriteFile(dir.File("binary.replay"), std::string("seed 1\0frames 3\n", 16));
    CReplayRecord record;
    EXPECT_EQ(ReadReplayFile(dir.File("binary.replay"), record), "it is not a replay");
    EXPECT_EQ(ReadReplayFile(dir.File("none.replay"), record), "there is no such file");
    EXPECT_EQ(ReadReplayFile(dir.path, record), "it is not a file");
    // The two lines before the filler are 16 bytes long, so the file is that much over the limit.
    test::WriteFile(dir.File("huge.replay"), "seed 1\nframes 3\n" + std::string(kMaxReplayBytes, '#'));
    EXPECT_EQ(ReadReplayFile(dir.File("huge.replay"), record), "it is larger than a replay can be");
    std::string largest = "seed 1\nframes 3\n";
    // The filler is one comment line. With its line end the file has exactly kMaxReplayBytes, the
    // largest size still read.
    largest += std::string(kMaxReplayBytes - largest.size() - 1, '#') + "\n";
    test::WriteFile(dir.File("largest.replay"), largest);
    EXPECT_EQ(ReadReplayFile(dir.File("largest.replay"), record), "") << "the largest replay read is read";
}

// A game ends within kFramesPastLastPress frames of its last press or skip, whichever is later,
// or of its start without either.
TEST(ReplayFileTest, FramesReachAsFarPastTheLastPressOrSkipAsAGameRuns) {
    // With a press at 5 and a skip at 10 the limit is 10 + 3600 = 3610 frames, and 3611 is one too
    // many. The last two cases swap press and skip, so taking just one of them as the end would
    // fail.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"seed 1\nframes 3600\n", ""},
        {"seed 1\nframes 3601\n",
         "it asks for 3601 frames, but a game ends within 3600 frames of its last press (frame 0): at most 3600"},
        {"seed 1\npress 5\nskip 10\nframes 3610\n", ""},
        {"seed 1\npress 10\nskip 5\nframes 3611\n", "it asks for 3611 frames"},
    };
    for (const auto& c : cases) {
        CReplayRecord record;
        const std::string why = ParseReplay(c.text, record);
        // Compares only as much of the message as the table gives. An empty expectation would
        // match any message, so the next check asks separately whether the parse succeeded.
        EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why) << c.text;
        EXPECT_EQ(why.empty(), std::string(c.why).empty()) << c.text << ": " << why;
    }
}

// The longest replay needs its press: 428400 + 3600 = 432000 frames, while without a press 3600
// would be the most. One space ends the key and the rest of the line is the date, so two spaces
// after "date" leave one at its front.
TEST(ReplayFileTest, EachFieldsSmallestAndLargestValuesAreKept) {
    const std::string date64 = "2026-12-18T02:10:00Z-------------------------------------------x";
    const struct {
        std::string line;
        int frames, score;
        std::string date;
    } cases[] = {
        {"frames 0\n", 0, -1, ""},
        {"press 428400\nframes 432000\nscore 0\n", kMaxReplayFrames, 0, ""},
        {"frames 1\nscore 2147483647\ndate " + date64 + "\n", 1, 2147483647, date64},
        {"frames 1\ndate  a ~\n", 1, -1, " a ~"},
    };
    for (const auto& c : cases) {
        CReplayRecord record;
        const std::string why = ParseReplay("seed 1\n" + c.line, record);
        EXPECT_EQ(why, "") << c.line;
        EXPECT_EQ(record.frames, c.frames) << c.line;
        EXPECT_EQ(record.score, c.score) << c.line;
        EXPECT_EQ(record.date, c.date) << c.line;
    }
}

TEST(ReplayFileTest, TheContentIsKnownByItsStageTableAndScript) {
    test::CScratchDir dir;
    for (const char* file : {"file/stage.csv", "file/mes.txt"})
        test::WriteFile(dir.File(file), test::ReadFile(test::SourcePath(std::string("tests/fixtures/replay/") + file)));
    CContentIdentity here;
    {
        // The content is looked up from the working directory, so the test moves into the scratch
        // folder, and the braces end the move before the later checks.
        test::CWorkingDir cwd(dir.path);
        here = ContentIdentity(CFileLayer());
    }
    EXPECT_EQ(here.stages, HashText(test::ReadFile(dir.File("file/stage.csv"))));
    EXPECT_EQ(here.script, HashText(test::ReadFile(dir.File("file/mes.txt"))));
    // Both values are fixed because replays already written carry these hashes: a changed hash
    // function would make their content seem different.
    EXPECT_EQ(HashText(""), "cbf29ce484222325") << "FNV-1a's offset basis";
    EXPECT_EQ(HashText("a"), "af63dc4c8601ec8c");

    const struct {
        CContentIdentity recorded;
        const char* says;  // "" for none
    } cases[] = {
        {here, ""},
        {{"", ""}, ""},  // a replay written by hand names no content
        {{"0000000000000000", here.script},
         "the stage table (file/stage.csv) differs: the replay's is 0000000000000000"},
        {{here.stages, "1111111111111111"}, "the script (file/mes.txt) differs"},
        {{"0000000000000000", "1111111111111111"}, "file/stage.csv) differs"},
    };
    for (const auto& c : cases) {
        const std::string said = ContentDifference(c.recorded, here);
        // An empty expectation means that no difference may be reported, so the checks on the
        // message's wording are skipped.
        if (!*c.says) {
            EXPECT_EQ(said, "") << c.recorded.stages;
            continue;
        }
        EXPECT_EQ(said.rfind("the replay was played with other content: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The message must also give this game's own hash: the script's when the stage tables
        // agree, otherwise the stage table's.
        EXPECT_NE(said.find(here.stages == c.recorded.stages ? here.script : here.stages), std::string::npos)
            << "names this game's: " << said;
    }
    // When both differ, one message names both, the stage table first.
    EXPECT_NE(ContentDifference({"0000000000000000", "1111111111111111"}, here).find("; the script"),
              std::string::npos);
    // An empty hash means different things on each side: in the replay it says that nothing was
    // recorded and is no difference, but in this game it says that the file could not be read.
    EXPECT_NE(ContentDifference(here, {"", here.script}).find("this game's cannot be read"), std::string::npos);
}

// An empty file is content like any other; a file past 16 MiB is no stage table or script and is
// not read at all.
TEST(ReplayFileTest, TheContentsIdentityCoversEmptyFilesAndStopsAt16MiB) {
    // This is 16777216 bytes. A file of exactly that size is hashed, and one byte more gives an
    // empty identity.
    const std::size_t bound = std::size_t{16} << 20;
    const struct {
        std::size_t stageBytes;
        bool hashed;
    } cases[] = {{0, true}, {bound, true}, {bound + 1, false}};
    for (const auto& c : cases) {
        test::CScratchDir dir;
        const std::string stages(c.stageBytes, ',');
        test::WriteFile(dir.File("file/stage.csv"), stages);
        test::WriteFile(dir.File("file/mes.txt"), "");
        test::CWorkingDir cwd(dir.path);
        const CContentIdentity here = ContentIdentity(CFileLayer());
        EXPECT_EQ(here.stages, c.hashed ? HashText(stages) : "") << c.stageBytes << " bytes";
        // An empty script still has a hash, that of empty text, which keeps it apart from the
        // empty string that stands for a file not read.
        EXPECT_EQ(here.script, HashText("")) << "an empty script";
    }
}

// The games are kept one after another in the same folder, so each row depends on the rows before
// it and their order matters.
TEST(ReplayFileTest, EveryGameIsTheLastAndOnlyAHigherScoreTheBest) {
    test::CScratchDir dir;
    const std::string folder = dir.File("data/tornelle/replays");
    // An unreadable replay gives -2, which no readable one can hold: a missing score reads as -1
    // and a written one starts at 0.
    auto scoreIn = [&](const char* name) {
        CReplayRecord record;
        return ReadReplayFile(folder + "/" + name, record).empty() ? record.score : -2;
    };
    auto dateIn = [&](const char* name) {
        CReplayRecord record;
        return ReadReplayFile(folder + "/" + name, record).empty() ? record.date : std::string();
    };
    // Each game played at its own time: an equal score later does not take the best's place.
    const struct {
        std::int32_t score, last, best;
        const char* date;
        const char* bestDate;
    } games[] = {{500, 500, 500, "1", "1"},
                 {300, 300, 500, "2", "1"},
                 {500, 500, 500, "3", "1"},
                 {800, 800, 800, "4", "4"},
                 {0, 0, 800, "5", "4"}};
    for (const auto& game : games) {
        CReplayRecord record = Sample(game.score);
        record.date = game.date;
        ASSERT_EQ(KeepReplay(folder, record), "") << "the folders are made";
        EXPECT_EQ(scoreIn("last.replay"), game.last) << game.score;
        EXPECT_EQ(scoreIn("best.replay"), game.best) << game.score;
        // The third game has the same score as the best, so only the date can show that the first
        // game's file was kept.
        EXPECT_EQ(dateIn("best.replay"), game.bestDate) << game.score;
    }
    // A best.replay that cannot be read is replaced; a folder that cannot be made is said.
    test::WriteFile(folder + "/best.replay", "garbage");
    // The earlier best of 800 is gone with the damaged file, so even a score of 10 takes its
    // place.
    ASSERT_EQ(KeepReplay(folder, Sample(10)), "");
    EXPECT_EQ(scoreIn("best.replay"), 10);
    // A plain file in the path makes creating the folder fail whatever rights the user has.
    test::WriteFile(dir.File("blocked"), "a file where a folder should be");
    EXPECT_EQ(KeepReplay(dir.File("blocked/replays"), Sample(10)),
              "cannot make the folder " + dir.File("blocked/replays"));
    // last.replay kept but best.replay not: the failure is said. The day's game is kept as
    // daily.replay besides.
    std::filesystem::remove(folder + "/best.replay");
    std::filesystem::create_directory(folder + "/best.replay/");
    // The file inside keeps the folder from being removed or replaced as an empty one could be, so
    // writing best.replay has to fail.
    test::WriteFile(folder + "/best.replay/held", "a folder where the file should be");
    CReplayRecord daily = Sample(20);
    daily.daily = true;
    EXPECT_EQ(KeepReplay(folder, daily).rfind("cannot write " + folder + "/best.replay", 0), 0u);
    // The failure with best.replay must not cost the other two files: both hold the new score of
    // 20.
    EXPECT_EQ(scoreIn("last.replay"), 20);
    EXPECT_EQ(scoreIn("daily.replay"), 20);
}
