// The score file: first run, files of odd sizes, unreadable files and atomic replacement.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "game/atomic_file.h"
#include "game/game_main.h"
#include "test_support.h"

namespace {

std::string Record(std::vector<std::int32_t> scores) {
    std::string bytes;
    for (std::int32_t s : scores)
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(s) >> (8 * b)) & 0xFF));
    return bytes;
}

TEST(ScoreFileTest, ReadsWhatIsThere) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::int32_t> scores;
    } cases[] = {
        {"ascending taken as it is", Record({100, 200, 300, 400, 500}), {100, 200, 300, 400, 500}},
        {"4 bytes replace the first score", Record({7}), {7, 40000, 20000, 5000, 1000}},
        {"longer file gives its first 20 bytes", Record({1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5}},
        {"negative values survive", Record({-1, 0, 0, 0, 0}), {-1, 0, 0, 0, 0}},
        {"empty file keeps the defaults", "", {50000, 40000, 20000, 5000, 1000}},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        test::CWorkingDir cwd(dir.path);
        test::WriteFile(dir.File("score.dat"), c.file);
        CGameMain game;
        EXPECT_TRUE(game.ReadScoreFile()) << c.name;
        EXPECT_EQ(game.highScores, c.scores) << c.name;
        EXPECT_EQ(test::ReadFile("score.dat"), c.file) << c.name << ": reading never rewrites";
    }
}

TEST(ScoreFileTest, FirstRunCreatesTheDefaults) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    CGameMain game;
    EXPECT_TRUE(game.ReadScoreFile());
    EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000}));
    EXPECT_EQ(test::ReadFile("score.dat"), Record({50000, 40000, 20000, 5000, 1000}));
}

TEST(ScoreFileTest, UnreadableFileIsLeftAlone) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    // A folder in its place exists but cannot be read as a file (even by root).
    std::filesystem::create_directory("score.dat");
    test::WriteFile(dir.File("score.dat/keep"), "x");
    CGameMain game;
    EXPECT_TRUE(game.ReadScoreFile());
    EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000}));
    EXPECT_EQ(test::ReadFile("score.dat/keep"), "x");
}

TEST(ScoreFileTest, NeitherReadableNorCreatableFails) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    std::filesystem::remove(dir.path);  // the working folder itself is gone
    CGameMain game;
    EXPECT_FALSE(game.ReadScoreFile());
    EXPECT_TRUE(game.highScores.empty());
}

TEST(ScoreFileTest, WriteReplacesTheWholeFile) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    test::WriteFile(dir.File("score.dat"), Record({1, 2, 3, 4, 5, 6, 7}));
    CGameMain game;
    game.highScores = {50000, 45000, 40000, 20000, 5000};
    game.WriteScoreFile();
    EXPECT_EQ(test::ReadFile("score.dat"), Record({50000, 45000, 40000, 20000, 5000}));
    EXPECT_FALSE(std::filesystem::exists("score.dat.tmp"));
}

long FailingWrite(int, const void*, std::size_t size) { return size > 8 ? 8 : -1; }  // fails part way
int FailingRename(const char*, const char*) { return -1; }

TEST(ScoreFileTest, FailedReplacementKeepsTheOldFile) {
    const std::string old = Record({9, 8, 7, 6, 5});
    const CFileOps failures[] = {{FailingWrite, SystemFileOps().rename}, {SystemFileOps().write, FailingRename}};
    for (const CFileOps& ops : failures) {
        test::CScratchDir dir;
        test::WriteFile(dir.File("score.dat"), old);
        const std::string fresh = Record({1, 1, 1, 1, 1});
        EXPECT_FALSE(ReplaceFileAtomically(dir.File("score.dat"), fresh.data(), fresh.size(), ops));
        EXPECT_EQ(test::ReadFile(dir.File("score.dat")), old);
        EXPECT_FALSE(std::filesystem::exists(dir.File("score.dat.tmp")));
    }
}

}  // namespace
