// Merging the player's files that two runs sharing one storage (two browser tabs) both changed:
// high scores, settings key by key, the best replay, and which merge a file takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/score_file.h"
#include "shell/replay_file.h"
#include "shell/settings_text.h"
#include "shell/stored_merge.h"
#include "test_support.h"

namespace {

using test::ScoreRecord;

// Highest first, as the merged tables are. The numbers have to agree with the table
// MergeScoreRecords falls back on when a file is short or empty, because the cases with no base
// and with a one-score stored file get their expected results from it.
const std::vector<std::int32_t> kBuiltIn = {50000, 40000, 20000, 5000, 1000};

// A gain is a score that this run's table holds more often than the base does, so repeats count:
// two 50000s against one in the base is one gain. An empty base acts as the built-in table; taken
// as no scores at all, it would enter 50000 and 40000 a second time. The short stored file, 90000
// alone, reads as 90000, 40000, 20000, 5000, 1000. The gained 60000 goes in and 1000 drops out,
// while 50000 stays away because it was in the base and is no gain.
TEST(StoredMergeTest, ScoresGainedSinceTheBaseAreEnteredIntoTheStoredTable) {
    const struct {
        const char* what;
        std::string stored, base, local;
        std::vector<std::int32_t> merged;
    } cases[] = {
        {"another tab's win stays beside this one's",
         ScoreRecord({90000, 50000, 40000, 20000, 5000}),
         ScoreRecord(kBuiltIn),
         ScoreRecord({60000, 50000, 40000, 20000, 5000}),
         {90000, 60000, 50000, 40000, 20000}},
        {"a file this tab just made (no base) adds nothing",
         ScoreRecord({90000, 50000, 40000, 20000, 5000}),
         "",
         ScoreRecord(kBuiltIn),
         {90000, 50000, 40000, 20000, 5000}},
        {"the same score won in both tabs is kept twice",
         ScoreRecord({70000, 50000, 40000, 20000, 5000}),
         ScoreRecord(kBuiltIn),
         ScoreRecord({70000, 50000, 40000, 20000, 5000}),
         {70000, 70000, 50000, 40000, 20000}},
        {"a score equal to one already in the base is still a gain",
         ScoreRecord(kBuiltIn),
         ScoreRecord(kBuiltIn),
         ScoreRecord({50000, 50000, 40000, 20000, 5000}),
         {50000, 50000, 40000, 20000, 5000}},
        {"two wins in this tab, one pushed out again",
         ScoreRecord({90000, 80000, 50000, 40000, 20000}),
         ScoreRecord(kBuiltIn),
         ScoreRecord({70000, 60000, 50000, 40000, 20000}),
         {90000, 80000, 70000, 60000, 50000}},
        {"nothing stored yet: this tab's table",
         "",
         ScoreRecord(kBuiltIn),
         ScoreRecord({60000, 50000, 40000, 20000, 5000}),
         {60000, 50000, 40000, 20000, 5000}},
        {"a short stored file is read over the built-in table",
         ScoreRecord({90000}),
         ScoreRecord(kBuiltIn),
         ScoreRecord({60000, 50000, 40000, 20000, 5000}),
         {90000, 60000, 40000, 20000, 5000}},
        {"a score lower than every stored one falls off",
         ScoreRecord({90000, 80000, 70000, 60000, 55000}),
         ScoreRecord(kBuiltIn),
         ScoreRecord({50000, 40000, 20000, 5000, 2000}),
         {90000, 80000, 70000, 60000, 55000}},
    };
    // Comparing whole records checks the length and the order as well as the scores: five scores
    // must come back as exactly 20 bytes, highest first.
    for (const auto& c : cases)
        EXPECT_EQ(MergeScoreRecords(c.stored, c.base, c.local), ScoreRecord(c.merged)) << c.what;
}

// A key counts as changed when its local value differs from the base, and a key the base lacks is
// compared with its default. So in the first case mute=false is no change and the stored mute=true
// survives, while music=7 is one and replaces 10. A replaced line keeps its CR LF, and a key added
// after an unfinished last line first gets a line end before it.
TEST(StoredMergeTest, SettingsChangedInThisRunAreWrittenIntoTheStoredText) {
    const struct {
        const char* what;
        const char* stored;
        const char* base;
        const char* local;
        const char* merged;
    } cases[] = {
        {"both tabs' changes", "mute=true\nmusic=10\n", "", "mute=false\nmusic=7\n", "mute=true\nmusic=7\n"},
        {"a setting this tab left alone keeps the other tab's value", "effects=3\nflash=off\n", "effects=10\n",
         "effects=10\nflash=soft\n", "effects=3\nflash=soft\n"},
        {"comments, unknown keys and line ends of the stored file stay", "# mine\r\nfoo=1\r\nmusic=10\r\n",
         "music=10\n", "music=2\n", "# mine\r\nfoo=1\r\nmusic=2\r\n"},
        {"a key the stored file lacks is added at its end", "mute=true", "", "effects=4\n", "mute=true\neffects=4\n"},
        {"nothing changed: the stored file as it is", "scale=3\n# x\n", "mute=true\n", "mute=true\n", "scale=3\n# x\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(MergeSettingsText(c.stored, c.base, c.local), c.merged) << c.what;
    // Nothing stored: a new file with this tab's change.
    CPlayerSettings off;
    // The other fields keep their defaults, so the expected text is a complete settings file and
    // not just the one line that was passed in.
    off.flash = FlashMode::Off;
    EXPECT_EQ(MergeSettingsText("", "", "flash=off\n"), FormatSettings(off));
}

// Seed and frames are fixed, so two replays differ in nothing but their score and comparing texts
// tells which one was returned.
std::string Replay(std::int32_t score) {
    CReplayRecord record;
    record.seed = 7;
    record.frames = 100;
    record.score = score;
    return FormatReplay(record);
}

// No base is needed here, since the two scores alone decide. The trailing "# stored" line marks
// the stored copy in the tie, where the texts would otherwise be equal, and shows that the winner
// comes back unaltered. A copy that cannot be read loses to a readable one, whichever side it is
// on.
TEST(StoredMergeTest, TheBestReplayIsTheOneWithTheHigherScore) {
    const struct {
        const char* what;
        std::string stored, local, merged;
    } cases[] = {
        {"the stored one is better", Replay(9000), Replay(5000), Replay(9000)},
        {"this tab's is better", Replay(5000), Replay(9000), Replay(9000)},
        {"a tie keeps the stored one", Replay(5000) + "# stored\n", Replay(5000), Replay(5000) + "# stored\n"},
        {"nothing stored", "", Replay(5000), Replay(5000)},
        {"a stored file that cannot be read", "seed x\n", Replay(5000), Replay(5000)},
        {"this tab's cannot be read", Replay(5000), "frames\n", Replay(5000)},
    };
    for (const auto& c : cases) EXPECT_EQ(MergeBestReplay(c.stored, c.local), c.merged) << c.what;
}

// The stored, local and merged tables all differ, so the result shows whether the merge ran or one
// copy was simply taken. The name is matched with or without a folder before it.
TEST(StoredMergeTest, EachFileTakesTheMergeOfItsName) {
    const std::string stored = ScoreRecord({90000, 50000, 40000, 20000, 5000});
    const std::string local = ScoreRecord({60000, 50000, 40000, 20000, 5000});
    const std::string merged = ScoreRecord({90000, 60000, 50000, 40000, 20000});
    EXPECT_EQ(MergeStoredFile("/home/web_user/.local/share/tornelle/score.dat", stored, ScoreRecord(kBuiltIn), local),
              merged);
    EXPECT_EQ(MergeStoredFile("score.dat", stored, ScoreRecord(kBuiltIn), local), merged);
    // Names that only end like one of them are files of their own: this run's copy wins.
    EXPECT_EQ(MergeStoredFile("/x/myscore.dat", stored, ScoreRecord(kBuiltIn), local), local);
    // The stored replay has the higher score and still loses, so last.replay is not merged by
    // score. The next check passes the same three texts under the name best.replay and gets 9000.
    EXPECT_EQ(MergeStoredFile("/x/replays/last.replay", Replay(9000), Replay(1), Replay(5000)), Replay(5000));
    EXPECT_EQ(MergeStoredFile("/x/replays/best.replay", Replay(9000), Replay(1), Replay(5000)), Replay(9000));
    EXPECT_EQ(MergeStoredFile("/x/.config/tornelle/settings.ini", "mute=true\n", "", "music=1\n"),
              "mute=true\nmusic=1\n");
}

}  // namespace
