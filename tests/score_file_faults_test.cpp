// The score file under faults: a full disk, a folder the player cannot write, every odd thing in
// the lock file's place, a lock another game holds, two games finishing at once whatever the
// lock file is, and the temporary files a killed game leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "kit/atomic_file.h"
#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "test_support.h"

namespace {

using test::ScoreRecord;

std::vector<std::int32_t> Table(const std::string& bytes) {
    std::vector<std::int32_t> scores;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
        scores.push_back(static_cast<std::int32_t>(v));
    }
    return scores;
}

// What came of one game in a situation: its table in memory, the file on disk afterwards
// ("missing" when there is none), what standard error said and how long it took.
struct COutcome {
    bool skipped = false;  // the situation could not be made here (no tmpfs)
    std::vector<std::int32_t> memory;
    std::string disk;
    std::string said;
    long milliseconds = 0;
};

enum class As { Me, Nobody };

// Runs a won game of 60000 (loading the table, then entering the score) in a child process in
// the folder dir, after make(dir) has set the situation up there, as this user or as "nobody";
// with tmpfs the folder is first a private 64 KiB tmpfs that the child fills up.
COutcome RunGame(const std::string& dir, void (*make)(const std::string& dir), As as, bool tmpfs, int waitMs) {
    test::CScratchDir results;
    chmod(results.path.c_str(), 0777);  // the child may be "nobody"
    const pid_t child = fork();
    if (child == 0) {
        if (tmpfs && (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                      mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0))
            _exit(77);
        make(dir);
        if (as == As::Nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        if (chdir(dir.c_str()) != 0 || !std::freopen((results.path + "/said").c_str(), "w", stderr)) _exit(91);
        CRecordingKit kit;
        UseKit(&kit);
        const auto started = std::chrono::steady_clock::now();
        CGameMain game;
        game.scoreLockWaitMs = waitMs;
        if (!game.ReadScoreFile()) _exit(92);
        game.score = 60000;
        game.EnterScore();
        const long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        std::fflush(stderr);
        std::ofstream report(results.path + "/report", std::ios::binary);
        report << ms << "\n"
               << ScoreRecord(game.highScores) << "\n"
               << (std::filesystem::is_regular_file("score.dat") ? test::ReadFile("score.dat") : "missing");
        report.close();  // _exit runs no destructor
        _exit(report.good() ? 0 : 93);
    }
    int status = 0;
    waitpid(child, &status, 0);
    COutcome outcome;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        outcome.skipped = true;
        return outcome;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, status " << status;
    const std::string report = test::ReadFile(results.path + "/report");
    const std::size_t first = report.find('\n'), second = report.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        ADD_FAILURE() << "the child's report is cut short: " << report.size() << " bytes";
        return outcome;
    }
    outcome.milliseconds = std::stol(report.substr(0, first));
    outcome.memory = Table(report.substr(first + 1, second - first - 1));
    outcome.disk = report.substr(second + 1);
    outcome.said = test::ReadFile(results.path + "/said");
    return outcome;
}

const std::vector<std::int32_t> kOld{9, 8, 7, 6, 5};
const std::vector<std::int32_t> kWon{60000, 9, 8, 7, 6};

void OldTable(const std::string& dir) {
    test::WriteFile(dir + "/score.dat", ScoreRecord(kOld));
    chmod((dir + "/score.dat").c_str(), 0666);
}

// A held lock on dir/score.dat.lock for as long as the object lives, as another game holds it.
class CHeldLock {
public:
    explicit CHeldLock(const std::string& dir)
        : fd(::open((dir + "/score.dat.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~CHeldLock() { ::close(fd); }

private:
    int fd;
};

TEST(ScoreFileFaultsTest, EveryFileSituationKeepsTheWonScoreAndSaysWhyItIsNotSaved) {
    const bool root = geteuid() == 0;
    const std::string kept = "; this run's scores are kept in memory and not saved";
    struct Case {
        const char* what;
        void (*make)(const std::string& dir);
        As as;
        bool tmpfs, held;
        std::vector<std::int32_t> disk;  // the file afterwards; empty: none
        const char* said;                // what standard error says, once; "" for nothing
    } const cases[] = {
        {"a full disk",
         [](const std::string& dir) {
             OldTable(dir);
             std::ofstream fill(dir + "/fill", std::ios::binary);
             const std::string block(4096, 'x');
             for (int i = 0; i < 64 && fill.write(block.data(), block.size()); ++i) {}
         },
         As::Me, true, false, kOld, "score.dat cannot be written (No space left on device)"},
        {"a folder the player cannot write",
         [](const std::string& dir) {
             OldTable(dir);
             chmod(dir.c_str(), 0555);
         },
         root ? As::Nobody : As::Me, false, false, kOld, "score.dat cannot be written (Permission denied)"},
        {"a folder in the lock file's place",
         [](const std::string& dir) {
             OldTable(dir);
             std::filesystem::create_directory(dir + "/score.dat.lock");
         },
         As::Me, false, false, kWon, ""},
        {"a link in the lock file's place",
         [](const std::string& dir) {
             OldTable(dir);
             std::filesystem::create_symlink("/dev/null", dir + "/score.dat.lock");
         },
         As::Me, false, false, kWon, ""},
        {"a lock file the player cannot write",
         [](const std::string& dir) {
             OldTable(dir);
             test::WriteFile(dir + "/score.dat.lock", "");
             chmod((dir + "/score.dat.lock").c_str(), 0444);
         },
         root ? As::Nobody : As::Me, false, false, kWon, ""},
        {"a folder the player may only pass through: no lock file, and the folder cannot be opened",
         [](const std::string& dir) {
             OldTable(dir);
             chmod(dir.c_str(), 0111);
         },
         root ? As::Nobody : As::Me, false, false, kOld, "score.dat cannot be locked (Permission denied)"},
        {"a lock another game holds", OldTable, As::Me, false, true, kOld,
         "score.dat is locked by another game (score.dat.lock) for more than 1 s"},
        {"a lock another game holds at the first start",
         [](const std::string&) {},
         As::Me,
         false,
         true,
         {},
         "score.dat is locked by another game (score.dat.lock) for more than 1 s"},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        chmod(dir.path.c_str(), 0777);
        std::unique_ptr<CHeldLock> other;
        if (c.held) other = std::make_unique<CHeldLock>(dir.path);
        const COutcome outcome = RunGame(dir.path, c.make, c.as, c.tmpfs, 1000);
        chmod(dir.path.c_str(), 0755);
        if (outcome.skipped) {
            std::printf("note: %s: cannot mount a tmpfs here; the failing write is tested in AtomicFile tests\n",
                        c.what);
            continue;
        }
        const std::vector<std::int32_t> inMemory =
            c.disk.empty() ? std::vector<std::int32_t>{60000, 50000, 40000, 20000, 5000} : kWon;
        EXPECT_EQ(outcome.memory, inMemory) << c.what << ": the run keeps the won score";
        EXPECT_EQ(outcome.disk, c.disk.empty() ? "missing" : ScoreRecord(c.disk)) << c.what;
        if (*c.said) {
            const std::string line = std::string(c.said) + kept;
            EXPECT_NE(outcome.said.find(line), std::string::npos) << c.what << ": " << outcome.said;
            EXPECT_EQ(outcome.said.find(line), outcome.said.rfind(line)) << c.what << ": said once";
        } else {
            EXPECT_EQ(outcome.said, "") << c.what;
        }
        // A held lock is waited for 1 s at each of the two moments that need it, never longer.
        EXPECT_LT(outcome.milliseconds, 2 * 1000 + 1500) << c.what;
        if (c.held) {
            EXPECT_GE(outcome.milliseconds, 1000) << c.what << ": the lock was waited for";
        }
    }
}

TEST(ScoreFileFaultsTest, TwoGamesFinishingAtOnceBothKeepTheirScoreWhateverTheLockFileIs) {
    struct Case {
        const char* what;
        void (*make)(const std::string& dir);
    } const cases[] = {
        {"a lock file", [](const std::string&) {}},
        {"a folder in its place",
         [](const std::string& dir) { std::filesystem::create_directory(dir + "/score.dat.lock"); }},
        {"a link in its place",
         [](const std::string& dir) { std::filesystem::create_symlink("elsewhere", dir + "/score.dat.lock"); }},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        test::CWorkingDir cwd(dir.path);
        c.make(dir.path);
        for (int round = 0; round < 25; ++round) {
            std::filesystem::remove("score.dat");
            pid_t children[2];
            for (int k = 0; k < 2; ++k) {
                children[k] = fork();
                if (children[k] == 0) {
                    CRecordingKit kit;
                    UseKit(&kit);
                    CGameMain game;
                    if (!game.ReadScoreFile()) _exit(1);
                    game.score = 100000 + k;
                    game.EnterScore();
                    _exit(0);
                }
            }
            for (pid_t child : children) {
                int status = 0;
                waitpid(child, &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ", round " << round;
            }
            ASSERT_EQ(Table(test::ReadFile("score.dat")),
                      (std::vector<std::int32_t>{100001, 100000, 50000, 40000, 20000}))
                << c.what << ", round " << round;
        }
    }
}

// A failed write says why in the system's words: the error comes back from the replacement.
TEST(ScoreFileFaultsTest, AFailedReplacementGivesTheSystemsReason) {
    test::CScratchDir dir;
    const CFileOps full{[](int, const void*, std::size_t) -> long {
                            errno = ENOSPC;
                            return -1;
                        },
                        SystemFileOps().rename};
    int error = 0;
    EXPECT_FALSE(ReplaceFileAtomically(dir.File("score.dat"), "1234", 4, full, &error));
    EXPECT_EQ(error, ENOSPC);
    error = 0;
    EXPECT_FALSE(ReplaceFileAtomically(dir.File("missing/score.dat"), "1234", 4, SystemFileOps(), &error));
    EXPECT_EQ(error, ENOENT);
}

// A killed game leaves "<file>.tmp-XXXXXX" behind; the next replacement removes those older
// than a few minutes and of this user, and nothing else.
TEST(ScoreFileFaultsTest, TheFolderOfAScoreFileIsWhereItsTemporaryAndFallbackLockGo) {
    const std::pair<const char*, const char*> cases[] = {
        {"score.dat", "."}, {"/score.dat", "/"}, {"/home/me/score.dat", "/home/me"}, {"data/score.dat", "data"}};
    for (const auto& c : cases) EXPECT_EQ(FolderOf(c.first), c.second) << c.first;
}

TEST(ScoreFileFaultsTest, StaleTemporariesOfAKilledWriterAreRemoved) {
    test::CScratchDir dir;
    const auto plant = [&](const std::string& name, long ageSeconds) {
        test::WriteFile(dir.File(name), "partial");
        const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
        std::filesystem::last_write_time(dir.File(name), when);
    };
    plant("score.dat.tmp-a1B2c3", kStaleTemporarySeconds + 60);  // a killed writer's
    plant("score.dat.tmp-Zz9Yy8", 5);                            // a live writer's, just made
    plant("score.dat.tmp-short", kStaleTemporarySeconds + 60);   // not a name the replacement gives
    plant("other.dat.tmp-a1B2c3", kStaleTemporarySeconds + 60);  // another file's
    std::filesystem::create_directory(dir.File("score.dat.tmp-Folder"));
    std::filesystem::create_symlink(dir.File("other.dat.tmp-a1B2c3"), dir.File("score.dat.tmp-Link01"));
    ASSERT_TRUE(ReplaceFileAtomically(dir.File("score.dat"), "1234", 4));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other.dat.tmp-a1B2c3", "score.dat", "score.dat.tmp-Folder",
                                               "score.dat.tmp-Link01", "score.dat.tmp-Zz9Yy8", "score.dat.tmp-short"}));
}

// The checker's scratch folders: a killed checker's goes, with its link to the content removed
// and never followed; a running checker's stays.
TEST(ScoreFileFaultsTest, StaleScratchFoldersAreRemovedWithoutFollowingTheirLinks) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("content"), "precious");
    for (const char* name : {"tornelle-check-Old123", "tornelle-check-New456"}) {
        std::filesystem::create_directory(dir.File(name));
        std::filesystem::create_symlink(dir.File("content"), dir.File(std::string(name) + "/file"));
    }
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(kStaleTemporarySeconds + 60);
    std::filesystem::last_write_time(dir.File("tornelle-check-Old123"), old);
    EXPECT_EQ(RemoveStale(dir.path, "tornelle-check-", true), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("tornelle-check-Old123")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("tornelle-check-New456/file")));
    EXPECT_EQ(test::ReadFile(dir.File("content")), "precious");
}

}  // namespace
