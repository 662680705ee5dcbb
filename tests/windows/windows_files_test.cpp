// What differs on Windows, run under Wine: files replaced in one step where std::rename would
// refuse, read-only files and devices told apart, the lock between games, the player's folders
// under %APPDATA% (or beside a portable program), and UTF-8 paths and arguments with Japanese and accented names end to end.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "kit/atomic_file.h"
#include "kit/file_lock.h"
#include "kit/host.h"
#include "kit/small_file.h"
#include "kit/windows/wide_text.h"
#include "shell/settings_file.h"
#include "shell/user_places.h"
#include "tests/test_support.h"

namespace {

// A scratch folder whose path has a Japanese and an accented folder in it.
struct CUnicodeDir {
    // Declared before path, whose initial value reads it: members are initialised in the order of
    // their declaration.
    test::CScratchDir scratch;
    std::string path = scratch.path + "/料理/Ünïcode";
    // PathOf is needed because Windows reads a plain narrow path in the active code page, which
    // would garble these names.
    CUnicodeDir() { std::filesystem::create_directories(PathOf(path)); }
    std::string File(const std::string& name) const { return path + "/" + name; }
};

TEST(WindowsFilesTest, ReplacesAnExistingFileInOneStepAndLeavesNoTemporary) {
    CUnicodeDir dir;
    const std::string file = dir.File("score.dat");
    // The first round creates the file and the others replace it. The last text is shorter than
    // the one before, so bytes left over from the longer text would show.
    for (const std::string text : {"first", "second, longer", "3"}) {
        int error = -1;
        ASSERT_TRUE(ReplaceFileAtomically(file, text.data(), text.size(), SystemFileOps(), &error)) << error;
        EXPECT_EQ(test::ReadFile(file), text) << "binary: no line end is changed either";
    }
    int entries = 0;
    // A temporary file left by any of the three rounds would raise the count above one.
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(dir.path))) entries += entry.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1) << "only score.dat is left";
}

TEST(WindowsFilesTest, OnlyAKilledWritersOldTemporaryFilesAreRemoved) {
    namespace fs = std::filesystem;
    CUnicodeDir dir;
    // One minute past the age limit, so the file is clearly stale however long the test takes.
    const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(kStaleTemporarySeconds + 60);
    const std::string stale = dir.File("score.dat.tmp-Ab3xYz");
    test::WriteFile(stale, std::string("killed"));
    // The time is set after the writing, which would otherwise make the file new again.
    fs::last_write_time(PathOf(stale), old);
    // Each of these two files misses one condition only: the first has a suffix of six characters
    // like the stale one but is new, the second is old but its suffix has eight.
    test::WriteFile(dir.File("score.dat.tmp-fresh1"), std::string("another game's, writing now"));
    test::WriteFile(dir.File("score.dat.tmp-toolong1"), std::string("not a name the writer makes"));
    fs::last_write_time(PathOf(dir.File("score.dat.tmp-toolong1")), old);
    // The clean-up is part of replacing score.dat; no separate call asks for it.
    ASSERT_TRUE(ReplaceFileAtomically(dir.File("score.dat"), "x", 1));
    EXPECT_FALSE(fs::exists(PathOf(stale)));
    for (const char* kept : {"score.dat.tmp-fresh1", "score.dat.tmp-toolong1", "score.dat"})
        EXPECT_TRUE(fs::exists(PathOf(dir.File(kept)))) << kept;
}

TEST(WindowsFilesTest, AReadOnlyFileIsReadButNeverReplaced) {
    CUnicodeDir dir;
    const std::string file = dir.File("score.dat");
    test::WriteFile(file, std::string("kept"));
    ASSERT_TRUE(SetFileAttributesW(Widen(file).c_str(), FILE_ATTRIBUTE_READONLY));
    const CSmallFile read = ReadSmallFile(file, 20);
    EXPECT_EQ(read.state, CSmallFile::State::Read);
    EXPECT_EQ(read.bytes, "kept");
    // The read succeeds, so a caller must look at this flag to learn in advance that saving will
    // fail.
    EXPECT_FALSE(read.writable);
    int error = 0;
    EXPECT_FALSE(ReplaceFileAtomically(file, "new", 3, SystemFileOps(), &error)) << "the system refuses too";
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(test::ReadFile(file), "kept");
    // Windows refuses to delete a file marked read-only, so the mark is taken off before the test
    // ends.
    SetFileAttributesW(Widen(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFilesTest, SmallFilesTellMissingFoldersAndDevicesApart) {
    CUnicodeDir dir;
    // NUL is a device name on Windows and needs no folder, yet it must not pass for an ordinary or
    // a missing file.
    const struct {
        std::string path;
        CSmallFile::State state;
    } cases[] = {{dir.File("absent"), CSmallFile::State::Missing},
                 {dir.path, CSmallFile::State::NotRegular},
                 {"NUL", CSmallFile::State::NotRegular}};
    for (const auto& c : cases) EXPECT_EQ(ReadSmallFile(c.path, 20).state, c.state) << c.path;
    test::WriteFile(dir.File("long"), std::string(100, 'x'));
    const CSmallFile read = ReadSmallFile(dir.File("long"), 20);
    EXPECT_EQ(read.bytes, std::string(20, 'x')) << "no more than asked";
    EXPECT_TRUE(read.writable);
}

TEST(WindowsFilesTest, ASecondGameWaitsForTheLockThenIsToldWhy) {
    CUnicodeDir dir;
    const std::string lockFile = dir.File("score.dat.lock");
    {
        CFileLock first(lockFile, dir.path, 0);
        ASSERT_TRUE(first.Held()) << first.Why();
        // Both locks are taken in one process, so the second is refused even there. Its wait of
        // 100 is reported as "1 s" in the message.
        CFileLock second(lockFile, dir.path, 100);
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Why(), "is locked by another game (" + lockFile + ") for more than 1 s");
    }
    // Leaving the block destroyed the first lock. With no waiting time, this one succeeds only if
    // the file was released at once.
    CFileLock after(lockFile, dir.path, 0);
    EXPECT_TRUE(after.Held()) << "released with the first: " << after.Why();
    CFileLock nowhere(dir.File("no such folder/score.dat.lock"), dir.path, 0);
    EXPECT_FALSE(nowhere.Held());
    // rfind with position 0 tests the beginning of the text only. A lock file that can't be made
    // gives another reason than one held by a game, so the player isn't told to look for a second
    // game.
    EXPECT_EQ(nowhere.Why().rfind("cannot be locked (", 0), 0u) << nowhere.Why();
}

TEST(WindowsFilesTest, ThePlayersFilesAreUnderAppDataAndSettingsRoundTrip) {
    CUnicodeDir dir;
    // This changes the variable for the whole process, and the paths asked for below follow it.
    ASSERT_EQ(_wputenv_s(L"APPDATA", Widen(dir.path).c_str()), 0);
    CContentPlace place;
    for (const bool inWorkingDirectory : {true, false}) {
        place.inWorkingDirectory = inWorkingDirectory;
        EXPECT_EQ(ScoreFilePath(place), dir.path + "/Tornelle/score.dat") << "whatever the working folder";
    }
    EXPECT_EQ(SettingsFilePath(), dir.path + "/Tornelle/settings.ini");
    EXPECT_EQ(ReplayFolder(), dir.path + "/Tornelle/replays");
    const std::string programFolder = TextOf(PathOf(ProgramFile()).parent_path());
    EXPECT_EQ(EarlierScoreFile(), programFolder + "/score.dat") << "where an earlier version kept the table";
    {
        // portable.txt beside the program keeps everything beside it.
        struct CMarker {
            // The marker lies beside the real test program, not in the scratch folder. The
            // destructor removes it even when the test leaves early; left behind, it would turn
            // later runs portable.
            std::string path;
            ~CMarker() { std::filesystem::remove(PathOf(path)); }
        } marker{programFolder + "/portable.txt"};
        test::WriteFile(marker.path, std::string());
        EXPECT_EQ(ScoreFilePath(place), programFolder + "/score.dat");
        EXPECT_EQ(SettingsFilePath(), programFolder + "/settings.ini");
        EXPECT_EQ(ReplayFolder(), programFolder + "/replays");
        // The score file and the earlier one would be the same here, so there is no earlier table
        // to name.
        EXPECT_EQ(EarlierScoreFile(), "") << "the table beside the program is the player's own";
    }
    EXPECT_EQ(ScoreFilePath(place), dir.path + "/Tornelle/score.dat") << "the marker gone";

    std::vector<std::string> warnings;
    CPlayerSettings settings;
    // No settings file exists yet. Loading must still give usable settings and, as checked at the
    // end, no warning.
    CSettingsFile file = LoadSettingsFile(SettingsFilePath(), settings, warnings);
    CPlayerSettings changed = settings;
    // Flipping the value keeps the test honest: if nothing were saved, the second load would give
    // the unchanged setting and the comparison would fail.
    changed.muted = !settings.muted;
    EXPECT_EQ(SaveSettingsFile(file, settings, changed), "") << "the folder is made";
    CPlayerSettings again;
    LoadSettingsFile(SettingsFilePath(), again, warnings);
    EXPECT_EQ(again.muted, changed.muted);
    EXPECT_TRUE(warnings.empty());

    // An empty value removes the variable in the Windows runtime, so this stands for a system
    // without it.
    ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
    EXPECT_EQ(SettingsFilePath(), "") << "no place without APPDATA";
}

TEST(WindowsFilesTest, ThePlatformSpeaksUtf8) {
    // Set through the wide call and read back through the kit, so the value has to be converted to
    // UTF-8 on the way.
    ASSERT_EQ(_wputenv_s(L"TORNELLE_TEST_VALUE", L"料理 Ünïcode"), 0);
    EXPECT_EQ(EnvironmentValue("TORNELLE_TEST_VALUE").value_or(""), "料理 Ünïcode");
    EXPECT_FALSE(EnvironmentValue("TORNELLE_TEST_UNSET").has_value());
    const std::string program = ProgramFile();
    EXPECT_EQ(NameOf(program), "tornelle_tests.exe") << program;
    EXPECT_EQ(program.find('\\'), std::string::npos) << "'/' between names";

    CUnicodeDir dir;
    // In the Windows runtime, plain "w" would normally write each "\n" as "\r\n"; reading the
    // bytes back shows that OpenFile prevents it.
    std::FILE* out = OpenFile(dir.File("trace.txt"), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("a\nb\n", out);
    std::fclose(out);
    EXPECT_EQ(test::ReadFile(dir.File("trace.txt")), "a\nb\n") << "binary even when asked for text";
    EXPECT_TRUE(MakePrivateFolder(dir.File("フォルダ")));
    EXPECT_TRUE(MakePrivateFolder(dir.File("フォルダ"))) << "one that exists is fine";
    // Just one level is made, so a missing parent folder is a failure.
    EXPECT_FALSE(MakePrivateFolder(dir.File("none/deeper")));
}

}  // namespace
