// The merge of a score table an earlier version kept elsewhere into the player's one: every score
// of both, none doubled, the best five kept, the earlier file removed once merged; nothing
// changed, and the earlier file kept, when either cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "game/score_record.h"
#include "kit/host.h"
#include "shell/earlier_scores.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Builds file contents with the game's own encoder, so the tests need no byte layout of their own
// for whole tables.
std::string Bytes(const CScoreTable& table) {
    CScoreRecord record;
    EncodeScores(table, record);
    return std::string(record.begin(), record.end());
}

// Reads a table back, or nullopt when there is no regular file of exactly the record's size. The
// size check also guards the copy below, since the record has a fixed length and a longer file
// would run past its end. Compared with an expected table, nullopt fails, so a missing or cut-off
// result does not pass.
std::optional<CScoreTable> Table(const std::string& path) {
    if (!fs::is_regular_file(PathOf(path))) return std::nullopt;
    const std::string bytes = test::ReadFile(path);
    if (bytes.size() != kScoreRecordBytes) return std::nullopt;
    CScoreRecord record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    CScoreTable table;
    DecodeScores(record, table);
    return table;
}

constexpr CScoreTable kBuiltIn = kDefaultHighScores;

TEST(EarlierScoresTest, MergesEveryScoreOnceAndRemovesTheEarlierFile) {
    const struct {
        const char* what;
        std::optional<std::string> earlier, now;  // the files' bytes; nullopt: no file
        CScoreTable merged;
    } cases[] = {
        {"no table yet: the earlier one with the built-in scores",
         Bytes({1000000, 50000, 40000, 20000, 5000}),
         std::nullopt,
         {1000000, 50000, 40000, 20000, 5000}},
        {"a won score in each",
         Bytes({60000, 50000, 40000, 20000, 5000}),
         Bytes({55000, 50000, 40000, 20000, 5000}),
         {60000, 55000, 50000, 40000, 20000}},
        {"the same table in both is not doubled",
         Bytes({60000, 50000, 40000, 20000, 5000}),
         Bytes({60000, 50000, 40000, 20000, 5000}),
         {60000, 50000, 40000, 20000, 5000}},
        {"a score twice in one table stays twice",
         Bytes({70000, 70000, 50000, 40000, 20000}),
         Bytes(kBuiltIn),
         {70000, 70000, 50000, 40000, 20000}},
        {"a short earlier file replaces only the leading built-in scores",
         std::string("\x70\x11\x01\x00", 4),
         Bytes(kBuiltIn),
         {70000, 50000, 40000, 20000, 5000}},
        {"the player's table keeps its better scores",
         Bytes(kBuiltIn),
         Bytes({90000, 80000, 70000, 60000, 55000}),
         {90000, 80000, 70000, 60000, 55000}},
    };
    // Scores in both files count once, but repeats within one file stay. Tables led by 60000 and
    // 55000 share 50000, 40000, 20000 and 5000, which makes six different scores, and the lowest,
    // 5000, drops out. The short file holds only 70000; the built-in scores fill its other places
    // before the merge.
    for (const auto& c : cases) {
        // Two separate folders, as both files have the same name.
        test::CScratchDir beside, data;
        const std::string earlier = beside.path + "/score.dat", now = data.path + "/score.dat";
        if (c.earlier) test::WriteFile(earlier, *c.earlier);
        if (c.now) test::WriteFile(now, *c.now);
        // An empty answer means that nothing stood in the way; otherwise it is the reason, as the
        // next test checks.
        EXPECT_EQ(MergeEarlierScores(earlier, now, 0), "") << c.what;
        EXPECT_EQ(Table(now), std::optional<CScoreTable>(c.merged)) << c.what;
        EXPECT_FALSE(fs::exists(PathOf(earlier))) << c.what << ": merged, so removed";
        // The same table found again (an earlier file that could not be removed) changes nothing.
        if (c.earlier) test::WriteFile(earlier, *c.earlier);
        EXPECT_EQ(MergeEarlierScores(earlier, now, 0), "") << c.what;
        EXPECT_EQ(Table(now), std::optional<CScoreTable>(c.merged)) << c.what << ", merged again";
    }
}

TEST(EarlierScoresTest, NothingChangesWhileEitherTableCannotBeUsed) {
    const std::string table = Bytes({60000, 50000, 40000, 20000, 5000});
    const struct {
        const char* what;
        // Lambdas without captures turn into plain function pointers, so each case gets both paths
        // as arguments.
        void (*spoil)(const std::string& earlier, const std::string& now);
        const char* why;
    } cases[] = {
        {"the earlier file is a folder",
         [](const std::string& earlier, const std::string&) {
             // The file has to go first, because a folder cannot be made under a name already in
             // use.
             fs::remove(PathOf(earlier));
             fs::create_directory(PathOf(earlier));
         },
         "is not a regular file"},
        {"the player's table is read-only",
         [](const std::string&, const std::string& now) {
             // Takes the write permission from owner, group and others alike and leaves the
             // contents readable, so the table can still be compared afterwards.
             fs::permissions(PathOf(now), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         "is read-only"},
        {"the player's table is a folder",
         [](const std::string&, const std::string& now) {
             fs::remove(PathOf(now));
             fs::create_directory(PathOf(now));
         },
         "is not a regular file"},
    };
    for (const auto& c : cases) {
        test::CScratchDir beside, data;
        const std::string earlier = beside.path + "/score.dat", now = data.path + "/score.dat";
        test::WriteFile(earlier, Bytes({1000000, 50000, 40000, 20000, 5000}));
        test::WriteFile(now, table);
        c.spoil(earlier, now);
        // Taken after the spoiling, so it is nullopt where the player's table became a folder. The
        // later comparison then checks that it is still not a usable table.
        const std::optional<CScoreTable> before = Table(now);
        // Empty when the earlier file is now a folder, which has no bytes to read; the comparison
        // of contents is then skipped and only its existence is checked.
        const std::string earlierBefore = fs::is_regular_file(PathOf(earlier)) ? test::ReadFile(earlier) : "";
        // Looks for the reason as a part of the message, so the rest of its wording, such as a
        // path, is free to change.
        EXPECT_NE(MergeEarlierScores(earlier, now, 0).find(c.why), std::string::npos) << c.what;
        EXPECT_EQ(Table(now), before) << c.what;
        if (!earlierBefore.empty()) {
            EXPECT_EQ(test::ReadFile(earlier), earlierBefore) << c.what << ": kept for next time";
        }
        EXPECT_TRUE(fs::exists(PathOf(earlier))) << c.what;
        // Gives the owner's write permission back before the scratch folders go out of scope, as
        // some platforms refuse to delete a read-only file.
        fs::permissions(PathOf(now), fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(EarlierScoresTest, NoEarlierFileOrTheSameFileIsNothingToMerge) {
    test::CScratchDir data;
    const std::string now = data.path + "/score.dat";
    // Here even the folder of the earlier file is missing, which counts as no file and not as an
    // error.
    EXPECT_EQ(MergeEarlierScores(data.path + "/missing/score.dat", now, 0), "");
    EXPECT_FALSE(fs::exists(PathOf(now))) << "nothing is made when there is nothing to merge";
    test::WriteFile(now, Bytes({60000, 50000, 40000, 20000, 5000}));
    // Both paths name one file. Treated as two, it would be merged and then removed as the earlier
    // one, and the player's only table would be lost.
    EXPECT_EQ(MergeEarlierScores(now, now, 0), "");
    EXPECT_EQ(Table(now), std::optional<CScoreTable>(CScoreTable{60000, 50000, 40000, 20000, 5000}))
        << "a table merged with itself stays, and is not removed";
}

}  // namespace
