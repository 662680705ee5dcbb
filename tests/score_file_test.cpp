// The score file: first run, files of odd sizes, files that are not to be replaced, atomic
// replacement against other writers, and entering a score under the lock.
#include <gtest/gtest.h>

#ifndef _WIN32  // the tests of permissions, links, FIFOs, descriptors and locks held elsewhere
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "kit/atomic_file.h"
#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "test_support.h"

namespace {

// The games run on a recording kit, which counts the files the game says it has written.
class ScoreFileTest : public ::testing::Test {
protected:
    test::CInstalledKit installed;
    CRecordingKit& kit = installed.kit;
};

using test::ScoreRecord;

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder)))
        names.push_back(TextOf(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
TEST_F(ScoreFileTest, TheKitIsToldOfEachScoreFileWritten) {
    // A kit that keeps files in memory (the browser's) saves them when told; only a file really
    // written counts.
    const struct {
        const char* name;
        const char* existing;  // the score file before the run; null for none
        mode_t mode;
        bool enter;
        int told;
    } cases[] = {
        {"the first run creates the file", nullptr, 0, false, 1},
        {"reading an existing file writes nothing", "\x01\x00\x00\x00", 0644, false, 0},
        {"a score entered replaces the file", "\x01\x00\x00\x00", 0644, true, 1},
        {"a read-only file is never written", "\x01\x00\x00\x00", 0444, true, 0},
    };
    for (const auto& c : cases) {
        test::CScratchDir dir;
        test::CWorkingDir cwd(dir.path);
        if (c.existing) {
            test::WriteFile("score.dat", c.existing);
            chmod("score.dat", c.mode);
        }
        kit.filesWritten = 0;
        CGameMain game;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(game.ReadScoreFile()) << c.name;
        game.score = 90000;
        if (c.enter) game.EnterScore();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(kit.filesWritten, c.told) << c.name;
    }
}

#endif

TEST_F(ScoreFileTest, ReadsWhatIsThere) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::int32_t> scores;
    } cases[] = {
        {"ascending taken as it is", ScoreRecord({100, 200, 300, 400, 500}), {100, 200, 300, 400, 500}},
        {"4 bytes replace the first score", ScoreRecord({7}), {7, 40000, 20000, 5000, 1000}},
        {"longer file gives its first 20 bytes", ScoreRecord({1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5}},
        {"negative values survive", ScoreRecord({-1, 0, 0, 0, 0}), {-1, 0, 0, 0, 0}},
        {"empty file keeps the defaults", "", {50000, 40000, 20000, 5000, 1000}},
        // 50000 is 0x0000C350: a single byte 0x07 takes the place of its lowest, 0x50.
        {"one byte replaces the first score's lowest", "\x07", {0xC307, 40000, 20000, 5000, 1000}},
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

TEST_F(ScoreFileTest, FirstRunCreatesTheDefaults) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    CGameMain game;
    EXPECT_TRUE(game.ReadScoreFile());
    EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000}));
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({50000, 40000, 20000, 5000, 1000}));
}

TEST_F(ScoreFileTest, UnreadableFileIsLeftAlone) {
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

#ifndef _WIN32
TEST_F(ScoreFileTest, NeitherReadableNorCreatableFails) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    std::filesystem::remove(dir.path);  // the working folder itself is gone
    CGameMain game;
    EXPECT_FALSE(game.ReadScoreFile());
    EXPECT_TRUE(game.highScores.empty());
}

#endif

// Without a score file (tools that play many games) the table lives in memory: the built-in
// one at first, won scores entered into it, and nothing read or written on disk.
TEST_F(ScoreFileTest, WithoutAScoreFileTheTableIsKeptInMemory) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    test::WriteFile(dir.File("score.dat"), ScoreRecord({9, 9, 9, 9, 9}));  // not this game's file
    CGameMain game;
    game.scoreFile.clear();
    EXPECT_TRUE(game.ReadScoreFile());
    EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000}));
    game.score = 45000;
#ifndef _WIN32
    const bool inputOpen = fcntl(0, F_GETFD) != -1;
#endif
    game.EnterScore();
    game.WriteScoreFile();
#ifndef _WIN32
    EXPECT_EQ(fcntl(0, F_GETFD) != -1, inputOpen) << "no descriptor closed that was never opened";
#endif
    EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{50000, 45000, 40000, 20000, 5000}));
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({9, 9, 9, 9, 9}));
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"score.dat"})) << "no lock or temporary file";
}

TEST_F(ScoreFileTest, WriteReplacesTheWholeFile) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    test::WriteFile(dir.File("score.dat"), ScoreRecord({1, 2, 3, 4, 5, 6, 7}));
    CGameMain game;
    game.highScores = {50000, 45000, 40000, 20000, 5000};
    game.WriteScoreFile();
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({50000, 45000, 40000, 20000, 5000}));
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"score.dat"})) << "no temporary file is left";
    game.highScores = {3, 2, 1};  // a short table fills the file's other places with 0
    game.WriteScoreFile();
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({3, 2, 1, 0, 0}));
    game.highScores = {6, 5, 4, 3, 2, 1};  // a long one gives its first five
    game.WriteScoreFile();
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({6, 5, 4, 3, 2}));
}

#ifndef _WIN32
TEST_F(ScoreFileTest, AReplacedFileGetsItsModeFromTheUmaskButStaysTheOwners) {
    // Emscripten's C library starts with the umask 0777: the file must still be the owner's to
    // read and write, or the next write would take it for read-only.
    const struct { mode_t umask, mode; } cases[] = {{022, 0644}, {002, 0644}, {077, 0600}, {0777, 0600}};
    for (const auto& c : cases) {
        test::CScratchDir dir;
        const mode_t kept = umask(c.umask);
        const bool replaced = ReplaceFileAtomically(dir.File("score.dat"), "1234", 4);
        umask(kept);
        ASSERT_TRUE(replaced) << std::oct << c.umask;
        struct stat status {};
        ASSERT_EQ(stat(dir.File("score.dat").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.mode) << "umask " << std::oct << c.umask;
    }
}

#endif

long FailingWrite(int, const void*, std::size_t size) { return size > 8 ? 8 : -1; }  // fails part way
int FailingRename(const char*, const char*) { return -1; }

TEST_F(ScoreFileTest, FailedReplacementKeepsTheOldFile) {
    const std::string old = ScoreRecord({9, 8, 7, 6, 5});
    const CFileOps failures[] = {{FailingWrite, SystemFileOps().rename}, {SystemFileOps().write, FailingRename}};
    for (const CFileOps& ops : failures) {
        test::CScratchDir dir;
        test::WriteFile(dir.File("score.dat"), old);
        const std::string fresh = ScoreRecord({1, 1, 1, 1, 1});
        EXPECT_FALSE(ReplaceFileAtomically(dir.File("score.dat"), fresh.data(), fresh.size(), ops));
        EXPECT_EQ(test::ReadFile(dir.File("score.dat")), old);
        EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"score.dat"})) << "no temporary file is left";
    }
}

// Another writer's whole replacement run in the middle of this one's: after this one has
// opened its temporary file (in write) and after it has written it (in rename).
const std::string kOther = ScoreRecord({7, 7, 7, 7, 7});
std::string otherPath;
long WriteAfterOther(int fd, const void* data, std::size_t size) {
    EXPECT_TRUE(ReplaceFileAtomically(otherPath, kOther.data(), kOther.size()));
    return SystemFileOps().write(fd, data, size);
}
int RenameAfterOther(const char* from, const char* to) {
    EXPECT_TRUE(ReplaceFileAtomically(otherPath, kOther.data(), kOther.size()));
    return SystemFileOps().rename(from, to);
}

TEST_F(ScoreFileTest, InterleavedWritersEachReplaceTheWholeFile) {
    const CFileOps interleaved[] = {{WriteAfterOther, SystemFileOps().rename},
                                    {SystemFileOps().write, RenameAfterOther}};
    for (const CFileOps& ops : interleaved) {
        test::CScratchDir dir;
        otherPath = dir.File("score.dat");
        const std::string mine = ScoreRecord({1, 2, 3, 4, 5});
        EXPECT_TRUE(ReplaceFileAtomically(otherPath, mine.data(), mine.size(), ops));
        EXPECT_EQ(test::ReadFile(otherPath), mine) << "the last rename wins, whole";
        EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"score.dat"}));
    }
}

#ifndef _WIN32
TEST_F(ScoreFileTest, AnythingAtTheOldTemporaryNameIsLeftAlone) {
    struct Case {
        const char* name;
        void (*plant)(const test::CScratchDir& dir);
    } cases[] = {
        {"a link to another file",
         [](const test::CScratchDir& dir) {
             std::filesystem::create_symlink(dir.File("victim"), dir.File("score.dat.tmp"));
         }},
        {"a folder",
         [](const test::CScratchDir& dir) { std::filesystem::create_directory(dir.File("score.dat.tmp")); }},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        test::WriteFile(dir.File("victim"), "precious");
        c.plant(dir);
        test::CWorkingDir cwd(dir.path);
        CGameMain game;
        ASSERT_TRUE(game.ReadScoreFile()) << c.name;
        game.score = 77777;
        game.EnterScore();
        EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({77777, 50000, 40000, 20000, 5000})) << c.name;
        EXPECT_EQ(test::ReadFile("victim"), "precious") << c.name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("score.dat.tmp"))) << c.name;
        EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"score.dat", "score.dat.lock", "score.dat.tmp", "victim"}))
            << c.name;
    }
}

// Loads, enters a score and returns what standard error said; the file must be left as it was.
std::string LoadAndEnter(CGameMain& game, std::int32_t score) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(game.ReadScoreFile());
    game.score = score;
    game.EnterScore();
    return testing::internal::GetCapturedStderr();
}

// The descriptors this process has open, to see that none is left behind.
long OpenDescriptors() {
    return static_cast<long>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ScoreFileTest, AFileThatCannotBeReadOrWrittenIsNeverReplaced) {
    // The built-in table with 60000 entered.
    const std::vector<std::int32_t> defaults{60000, 50000, 40000, 20000, 5000};
    struct Case {
        const char* name;
        void (*make)();
        std::vector<std::int32_t> expected;  // the table after 60000 is entered
        const char* why;
    } cases[] = {
        {"a FIFO, which would block a plain open", [] { ASSERT_EQ(mkfifo("score.dat", 0644), 0); }, defaults,
         "is not a regular file"},
        {"a device", [] { std::filesystem::create_symlink("/dev/null", "score.dat"); }, defaults,
         "is not a regular file"},
        {"a folder", [] { std::filesystem::create_directory("score.dat"); }, defaults, "is not a regular file"},
        {"a read-only file",
         [] {
             test::WriteFile("score.dat", ScoreRecord({9, 8, 7, 6, 5}));
             chmod("score.dat", 0444);
         },
         {60000, 9, 8, 7, 6},
         "is read-only"},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        test::CWorkingDir cwd(dir.path);
        c.make();
        const std::string before = std::filesystem::is_regular_file("score.dat") ? test::ReadFile("score.dat") : "";
        {
            // Said as the game starts, before any score is won.
            CGameMain starting;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(starting.ReadScoreFile());
            EXPECT_NE(testing::internal::GetCapturedStderr().find("score.dat " + std::string(c.why)), std::string::npos)
                << c.name;
        }
        CGameMain game;
        const auto descriptors = OpenDescriptors();
        const std::string err = LoadAndEnter(game, 60000);
        EXPECT_EQ(OpenDescriptors(), descriptors) << c.name << ": every descriptor closed";
        EXPECT_EQ(game.highScores, c.expected) << c.name << ": the run keeps its score in memory";
        EXPECT_EQ(
            Count(err, "score.dat " + std::string(c.why) + "; this run's scores are kept in memory and not saved"), 1)
            << c.name << ": said once\n"
            << err;
        if (!before.empty()) {
            EXPECT_EQ(test::ReadFile("score.dat"), before) << c.name;
        }
        EXPECT_FALSE(std::filesystem::is_regular_file("score.dat") && before.empty()) << c.name << ": not replaced";
    }
}

TEST_F(ScoreFileTest, AFileMadeReadOnlyDuringTheRunIsLeftAloneAndSaidSo) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    test::WriteFile("score.dat", ScoreRecord({9, 8, 7, 6, 5}));
    CGameMain game;
    ASSERT_TRUE(game.ReadScoreFile());
    chmod("score.dat", 0444);
    testing::internal::CaptureStderr();
    game.score = 60000;
    game.EnterScore();
    EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "score.dat is read-only"), 1);
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({9, 8, 7, 6, 5}));
}

TEST_F(ScoreFileTest, ALockHeldElsewhereIsWaitedForBrieflyAndLeavesNoDescriptorOpen) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    // Another open of the lock file holds it, as another game would.
    const int other = ::open("score.dat.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const auto descriptors = OpenDescriptors();
    {
        // A first start (no score file yet) is told at once that the file cannot be made.
        CGameMain starting;
        starting.scoreLockWaitMs = 1;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(starting.ReadScoreFile());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("score.dat is locked by another game"),
                  std::string::npos);
    }
    CGameMain game;
    game.scoreLockWaitMs = 1;
    const std::string err = LoadAndEnter(game, 60000);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(Count(err, "score.dat is locked by another game (score.dat.lock) for more than 1 s"), 1)
        << "a wait under a second is told as one\n"
        << err;
    ::close(other);
}

TEST_F(ScoreFileTest, TheLockFileIsMadeAsAPlainFileIs) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    CGameMain game;
    LoadAndEnter(game, 60000);
    struct stat info {};
    ASSERT_EQ(stat("score.dat.lock", &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 07777, 0644u & ~mask) << "readable, never executable";
}

TEST_F(ScoreFileTest, AFileWhoseReadingFailsIsLeftAlone) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    // A regular file whose reading fails: this process's memory at address 0 (never mapped).
    std::filesystem::create_symlink("/proc/self/mem", "score.dat");
    {
        CGameMain starting;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(starting.ReadScoreFile());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("score.dat cannot be read"), std::string::npos)
            << "said as the game starts";
    }
    CGameMain game;
    const std::string err = LoadAndEnter(game, 60000);
    EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{60000, 50000, 40000, 20000, 5000}));
    EXPECT_EQ(Count(err, "score.dat cannot be read (Input/output error); this run's scores are kept in memory"), 1)
        << err;
    EXPECT_EQ(std::filesystem::read_symlink("score.dat"), "/proc/self/mem") << "not replaced";
}

// Runs body in a child process as the unprivileged user "nobody" (only when this process is
// root, where permissions would not apply) and returns its exit status; -1 when not root.
int AsNobody(const std::string& folder, int (*body)()) {
    if (geteuid() != 0) return -1;
    chmod(folder.c_str(), 0777);
    const pid_t child = fork();
    if (child == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 ? body() : 90);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 91;
}

TEST_F(ScoreFileTest, AFileThePlayerCannotReadIsNeverReplaced) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    test::WriteFile("score.dat", ScoreRecord({9, 8, 7, 6, 5}));
    chmod("score.dat", 0000);
    const int run = [&] {
        if (geteuid() != 0) {
            CGameMain game;
            const std::string err = LoadAndEnter(game, 60000);
            return Count(err, "score.dat cannot be read (Permission denied)") == 1 ? 0 : 1;
        }
        return AsNobody(dir.path, [] {
            CGameMain game;
            if (!game.ReadScoreFile() || game.highScores != std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000})
                return 1;
            game.score = 60000;
            game.EnterScore();
            return game.highScores[0] == 60000 ? 0 : 2;
        });
    }();
    EXPECT_EQ(run, 0);
    chmod("score.dat", 0644);
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord({9, 8, 7, 6, 5}));
}

// A score file that is a symbolic link is written through: the link stays, its target gets the
// new table, as the settings file's link does.
TEST_F(ScoreFileTest, ALinkedScoreFileIsWrittenAtItsTarget) {
    test::CScratchDir dir, elsewhere;
    test::CWorkingDir cwd(dir.path);
    test::WriteFile(elsewhere.File("scores/table.dat"), ScoreRecord({7000, 6000, 5000, 4000, 3000}));
    std::filesystem::create_symlink(PathOf(elsewhere.File("scores/table.dat")), "score.dat");
    CGameMain game;
    ASSERT_TRUE(game.ReadScoreFile());
    game.score = 6500;
    game.EnterScore();
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("score.dat")));
    EXPECT_EQ(test::ReadFile(elsewhere.File("scores/table.dat")), ScoreRecord({7000, 6500, 6000, 5000, 4000}));
    EXPECT_EQ(Names(elsewhere.File("scores")), std::vector<std::string>{"table.dat"}) << "no temporary file stays";
    // A link that leads round in a circle is never replaced.
    std::filesystem::remove("score.dat");
    std::filesystem::create_symlink("loop", "score.dat");
    std::filesystem::create_symlink("score.dat", "loop");
    int error = 0;
    EXPECT_FALSE(ReplaceFileAtomically("score.dat", "x", 1, SystemFileOps(), &error));
    EXPECT_EQ(error, ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("score.dat")));
}

#endif

TEST_F(ScoreFileTest, EnteringAScoreKeepsOneAnotherGameWroteMeanwhile) {
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    CGameMain first, second;
    ASSERT_TRUE(first.ReadScoreFile());
    ASSERT_TRUE(second.ReadScoreFile());
    second.score = 60000;
    second.EnterScore();
    first.score = 45000;
    first.EnterScore();
    const std::vector<std::int32_t> both{60000, 50000, 45000, 40000, 20000};
    EXPECT_EQ(first.highScores, both);
    EXPECT_EQ(test::ReadFile("score.dat"), ScoreRecord(both));
}

}  // namespace
