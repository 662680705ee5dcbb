// The settings file: its place, round trips, malformed lines, an unwritable folder, and which
// settings a run keeps.
#include <gtest/gtest.h>

#ifndef _WIN32  // the tests of permissions, links, FIFOs and of whole runs under XDG_CONFIG_HOME
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>

#include "kit/recording/recording_kit.h"
#include "shell/program.h"
#include "shell/settings_file.h"
#include "test_support.h"

namespace {

// An absolute XDG_CONFIG_HOME wins. Unset, empty or relative, it is passed over for .config in the
// home folder. With no home either, the path is empty, which the other functions take as no place
// for a file.
TEST(SettingsFileTest, PathFollowsXdgConfigHome) {
    struct CCase {
        const char* xdg;
        const char* home;
        const char* path;
    } const cases[] = {
        {"/x/config", "/home/p", "/x/config/tornelle/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/tornelle/settings.ini"},
        {"", "/home/p", "/home/p/.config/tornelle/settings.ini"},
        {"relative/dir", "/home/p", "/home/p/.config/tornelle/settings.ini"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // The null checks in the message matter, because streaming a null character pointer is
    // undefined.
    for (const CCase& c : cases)
        EXPECT_EQ(SettingsFilePath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Loads the file at path into fresh settings, with the warnings it gave.
CSettingsFile Load(const std::string& path, CPlayerSettings& settings, std::vector<std::string>& warnings) {
    // Reading changes just the settings the file names, so the defaults go in first. Otherwise
    // values of an earlier load would pass for this file's.
    settings = CPlayerSettings();
    warnings.clear();
    return LoadSettingsFile(path, settings, warnings);
}

TEST(SettingsFileTest, RoundTrip) {
    test::CScratchDir dir;
    // Neither of the two folders exists yet, so the first save has to make them.
    const std::string path = dir.File("config/tornelle/settings.ini");
    CPlayerSettings changed;
    changed.fullScreen = true;
    changed.scale = 3;
    changed.muted = true;
    changed.flash = FlashMode::Soft;
    changed.scaling = PictureScaling::Fit;
    changed.music = 3;
    changed.effects = 0;
    CPlayerSettings read;
    std::vector<std::string> warnings;
    CSettingsFile file = Load(path, read, warnings);
    EXPECT_EQ(file.state, CSettingsFile::State::Missing);
    // Saving takes the settings as they were read and as they should now be, and writes the
    // difference. An empty result means success, any other text is the reason it failed.
    EXPECT_EQ(SaveSettingsFile(file, read, changed), "") << "the folders are made";
    file = Load(path, read, warnings);
    EXPECT_EQ(read, changed);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(SaveSettingsFile(file, changed, CPlayerSettings()), "");
    // LoadSettingsFile is called directly here, since Load would reset the scale to its default
    // and hide whether the file's line was read at all.
    read.scale = 5;  // the file now says "auto" for none, which must be read
    LoadSettingsFile(path, read, warnings);
    EXPECT_EQ(read, CPlayerSettings());
    EXPECT_TRUE(warnings.empty());
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(dir.File("config/tornelle"))))
        leftovers.push_back(TextOf(entry.path().filename()));
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(leftovers.begin(), leftovers.end());
    EXPECT_EQ(leftovers, (std::vector<std::string>{"settings.ini", "settings.ini.lock"})) << "no temporary file stays";
}

// Writing back changes only the lines of the settings that changed: comments, unknown keys,
// spacing, order and line ends stay byte for byte; a setting without a line is appended.
TEST(SettingsFileTest, WritingBackKeepsEveryOtherLine) {
    // Between these two, scale goes from 2 to 3 and mute from false to true. Flash is off in both,
    // so its line must come through untouched.
    CPlayerSettings from;
    from.scale = 2;
    from.flash = FlashMode::Off;
    CPlayerSettings to = from;
    to.scale = 3;
    to.muted = true;
    // In the first case "  scale = 2  " is rewritten in the plain form, losing its blanks, while
    // mute has no line and goes to the end. Where a key has two lines that can be read, the last
    // is rewritten, as it is the one that counts. A last line without an end stays so when it is
    // merely rewritten, but gets one before another line is added. The ends used for added lines
    // are those the file already has.
    const struct {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"comments, unknown keys and spacing", "# mine\n  scale = 2  \nvolume=7\n; note\nflash=off\n",
         "# mine\nscale=3\nvolume=7\n; note\nflash=off\nmute=true\n"},
        {"the last of two lines counts", "scale=9\nscale=2\n", "scale=9\nscale=3\nmute=true\n"},
        {"CR LF ends and no final end", "flash=off\r\nmute=false\r\nscale=2", "flash=off\r\nmute=true\r\nscale=3"},
        {"a line of the key not understood stays, the new one after it", "scale=huge\n",
         "scale=huge\nscale=3\nmute=true\n"},
        {"CR alone ends lines", "mute=false\r# keep me\rflash=off\rscale=1\r",
         "mute=true\r# keep me\rflash=off\rscale=3\r"},
        {"a file of CR ends starting with a comment", "# mine\rscale=2", "# mine\rscale=3\rmute=true\r"},
        {"mixed ends each kept", "flash=off\r\nmute=false\rscale=2\n", "flash=off\r\nmute=true\rscale=3\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateSettingsText(c.before, from, to), c.after) << c.what;
    EXPECT_EQ(UpdateSettingsText("# mine\n", from, from), "# mine\n") << "nothing changed, nothing written";
    // Empty text is treated as a new file and gets the complete settings, not just those that
    // differ.
    EXPECT_EQ(UpdateSettingsText("", from, to), FormatSettings(to)) << "a new file";
}

TEST(SettingsFileTest, LinesEndWithCrLfLfOrCrAlone) {
    // In the fourth text "\n\r" is two line ends with an empty line between them, since only CR
    // followed by LF counts as one. The comment line must also end where its CR stands, or it
    // would swallow the settings after it.
    for (const char* text :
         {"mute=true\r# keep me\rflash=off\rscale=1\r", "mute=true\n# keep me\nflash=off\nscale=1",
          "mute=true\r\n# keep me\r\nflash=off\r\nscale=1\r\n", "# keep me\rmute=true\n\rflash=off\r\nscale=1"}) {
        CPlayerSettings read;
        std::vector<std::string> warnings;
        ParseSettings(text, read, warnings);
        EXPECT_TRUE(read.muted) << PrintableBytes(text);
        EXPECT_EQ(read.flash, FlashMode::Off) << PrintableBytes(text);
        EXPECT_EQ(read.scale, 1) << PrintableBytes(text);
        EXPECT_TRUE(warnings.empty()) << PrintableBytes(text) << ": " << (warnings.empty() ? "" : warnings[0]);
    }
    // A CR LF at the very start or end of the file is one line end, and the one a new line gets.
    const struct {
        const char* text;
        const char* written;
        int junkLine;
    } edges[] = {
        {"\r\njunk\r\nmute=true\r\n", "\r\njunk\r\nmute=true\r\nflash=soft\r\n", 2},
        {"junk\r\n", "junk\r\nflash=soft\r\n", 1},
    };
    for (const auto& edge : edges) {
        CPlayerSettings read;
        std::vector<std::string> warnings;
        ParseSettings(edge.text, read, warnings);
        ASSERT_EQ(warnings.size(), 1u) << PrintableBytes(edge.text);
        EXPECT_EQ(warnings[0].rfind("line " + std::to_string(edge.junkLine) + " ", 0), 0u) << warnings[0];
        CPlayerSettings soft = read;
        soft.flash = FlashMode::Soft;
        // Both sides go through PrintableBytes so that a failure shows the line ends as readable
        // text.
        EXPECT_EQ(PrintableBytes(UpdateSettingsText(edge.text, read, soft)), PrintableBytes(edge.written));
    }
}

// The file is read again at each write: what the player or another game changed since this run
// read it stays, and only the settings this run changed are written.
TEST(SettingsFileTest, AWriteKeepsWhatOthersChangedSinceTheRunReadTheFile) {
    test::CScratchDir dir;
    const std::string path = dir.File("settings.ini");
    test::WriteFile(path, "mute=false\n");
    CPlayerSettings readA, readB;
    std::vector<std::string> warnings;
    // The two handles stand for two games running at once, each with its own idea of what the file
    // said.
    CSettingsFile a = LoadSettingsFile(path, readA, warnings);
    CSettingsFile b = LoadSettingsFile(path, readB, warnings);
    // The player adds a line while both games run.
    test::WriteFile(path, test::ReadFile(path) + "flash=off\n");
    // This game read the file before the flash line was added. Its own settings still hold the
    // default there, which must not be written over the player's line.
    CPlayerSettings effects = readB;
    effects.effects = 9;
    ASSERT_EQ(SaveSettingsFile(b, readB, effects), "");
    CPlayerSettings muted = readA;
    muted.muted = true;
    ASSERT_EQ(SaveSettingsFile(a, readA, muted), "");
    EXPECT_EQ(test::ReadFile(path), "mute=true\nflash=off\neffects=9\n") << "every change kept";
    // Both change the same setting: the later write's value stands.
    CPlayerSettings louder = muted, quieter = effects;
    // Music goes from 10 to 8 in one game and from 10 to 2 in the other. The second save compares
    // with what its own game last knew, not with the 8 now in the file, so it writes 2 over that
    // line.
    louder.music = 8;
    quieter.music = 2;
    ASSERT_EQ(SaveSettingsFile(a, muted, louder), "");
    ASSERT_EQ(SaveSettingsFile(b, effects, quieter), "");
    EXPECT_EQ(test::ReadFile(path), "mute=true\nflash=off\neffects=9\nmusic=2\n");
}

// Every situation of the file on disk: what is read of it, whether writing back replaces it,
// and what the player is told. Each runs with a time limit (a FIFO must not block).
#ifndef _WIN32
TEST(SettingsFileTest, FilesThatCannotBeReadWholeAreNeverReplaced) {
    // An empty why marks the cases that are written back, and an empty warning those that load in
    // silence. The two are independent: the read-only file loads without a word and is refused
    // only when saving.
    struct Case {
        const char* what;
        void (*make)(const std::string& dir);  // makes dir/settings.ini
        bool muteRead;                         // mute=true was read from it
        const char* why;                       // why it is never replaced; "" when it is written back
        const char* warning;                   // part of a warning at loading; "" for none
    } const cases[] = {
        {"a FIFO", [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/settings.ini").c_str(), 0644), 0); }, false,
         "is not a regular file", "not a regular file"},
        {"a folder", [](const std::string& d) { std::filesystem::create_directory(d + "/settings.ini"); }, false,
         "is not a regular file", "not a regular file"},
        {"a read-only file",
         [](const std::string& d) {
             // Nothing here depends on the user running the test. Root, whom the mode does not
             // stop from writing, must get the same refusal.
             test::WriteFile(d + "/settings.ini", "mute=true\n");
             chmod((d + "/settings.ini").c_str(), 0444);
         },
         true, "is read-only", ""},
        {"a file over 64 KiB",
         [](const std::string& d) {
             // The mute line stands within the first 64 KiB and is read, but the text goes on past
             // 70000 bytes. Writing back just the part that was read would cut off the rest.
             test::WriteFile(d + "/settings.ini", "mute=true\n" + std::string(70000, '#') + "\n");
         },
         true, "is larger than 64 KiB", "only its first 64 KiB"},
        {"a link to a file elsewhere",
         [](const std::string& d) {
             std::filesystem::create_directory(d + "/real");
             test::WriteFile(d + "/real/mine.ini", "# kept\nmute=true\n");
             std::filesystem::create_symlink("real/mine.ini", d + "/settings.ini");
         },
         true, "", ""},
        {"a link to nothing yet",
         [](const std::string& d) { std::filesystem::create_symlink("real/new.ini", d + "/settings.ini"); }, false, "",
         ""},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        c.make(dir.path);
        const std::string path = dir.File("settings.ini");
        // Opening a FIFO for reading normally waits until something opens it for writing, and here
        // nothing does.
        const auto started = std::chrono::steady_clock::now();
        CPlayerSettings read;
        std::vector<std::string> warnings;
        CSettingsFile file = Load(path, read, warnings);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.what << ": no blocking";
        EXPECT_EQ(read.muted, c.muteRead) << c.what;
        std::string all;
        for (const std::string& w : warnings) all += w + "\n";
        if (*c.warning)
            EXPECT_NE(all.find(c.warning), std::string::npos) << c.what << ": " << all;
        else
            EXPECT_EQ(all, "") << c.what;
        // Just the scale differs from what was read, so any other change in the file would come
        // from the saving itself.
        CPlayerSettings changed = read;
        changed.scale = 4;
        EXPECT_EQ(SaveSettingsFile(file, read, changed), c.why) << c.what;
        // The refused cases end here; the checks below are for the two links.
        if (*c.why) continue;
        // Written through the link, which stays a link; the target keeps its other lines.
        EXPECT_TRUE(std::filesystem::is_symlink(path)) << c.what;
        // Reading goes through the link, so this is the text of the target. Replacing the path by
        // a new file would have turned the link into a plain one.
        const std::string written = test::ReadFile(path);
        EXPECT_NE(written.find("scale=4\n"), std::string::npos) << c.what << ": " << written;
        // Just the link to an existing file has earlier lines to keep. The other one's target is
        // made by this save and holds a complete new file, so its text is not compared whole.
        if (c.muteRead) {
            EXPECT_EQ(written, "# kept\nmute=true\nscale=4\n") << c.what;
        }
        Load(path, read, warnings);
        EXPECT_EQ(read.scale, 4) << c.what;
    }
    // Read-only and unreadable files keep their bytes: a later run still finds what was there.
    test::CScratchDir dir;
    // The same refusal seen from the side of the bytes: after the failed save the file still holds
    // exactly what was written here.
    test::WriteFile(dir.File("settings.ini"), "flash=off\n");
    chmod(dir.File("settings.ini").c_str(), 0444);
    CPlayerSettings read;
    std::vector<std::string> warnings;
    CSettingsFile file = Load(dir.File("settings.ini"), read, warnings);
    CPlayerSettings changed = read;
    changed.muted = true;
    EXPECT_EQ(SaveSettingsFile(file, read, changed), "is read-only");
    EXPECT_EQ(test::ReadFile(dir.File("settings.ini")), "flash=off\n");
}

TEST(SettingsFileTest, AFileThePlayerCannotReadIsNeverOverwritten) {
    // Giving up root for another user is possible for root alone, and root itself could read the
    // file whatever its mode.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    test::CScratchDir dir;
    // The folder is open to everyone, so what stops the child is the mode of the file and nothing
    // above it.
    chmod(dir.path.c_str(), 0777);
    test::WriteFile(dir.File("settings.ini"), "flash=off\n");
    chmod(dir.File("settings.ini").c_str(), 0600);  // root's, unreadable to nobody
    // The change of user cannot be undone, so it happens in a child process and the test itself
    // goes on as root.
    const pid_t child = fork();
    if (child == 0) {
        // The group has to go first: once the user is no longer root, the process may not change
        // its group. Status 90 tells a failed change from a failed check, which gives 1.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        CPlayerSettings read;
        std::vector<std::string> warnings;
        CSettingsFile file = LoadSettingsFile(dir.File("settings.ini"), read, warnings);
        CPlayerSettings changed = read;
        changed.muted = true;
        const bool told = !warnings.empty() && warnings[0].find("Permission denied") != std::string::npos;
        // The status carries the result, since a failed expectation in the child would not reach
        // the parent. _exit skips the destructors and exit handlers copied from the parent, which
        // still uses the folder and the test framework.
        _exit(told && SaveSettingsFile(file, read, changed) == "cannot be read (Permission denied)" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first. A child
    // killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(test::ReadFile(dir.File("settings.ini")), "flash=off\n") << "not overwritten with the defaults";
}

#endif

// Neither a path whose folder does not exist nor an empty path is worth a warning: the first run
// of a game looks just like this.
TEST(SettingsFileTest, MissingFileGivesTheDefaultsSilently) {
    test::CScratchDir dir;
    CPlayerSettings settings;
    std::vector<std::string> warnings;
    LoadSettingsFile(dir.File("nothing/settings.ini"), settings, warnings);
    LoadSettingsFile("", settings, warnings);
    EXPECT_EQ(settings, CPlayerSettings());
    EXPECT_TRUE(warnings.empty());
}

// In the cases with a warning, the first line is good and the second bad. The bad one is dropped
// by itself: "music=0" followed by "music=11" leaves 0, neither clamped to 10 nor put back to the
// default. Both ends of the range, 0 and 10, are accepted.
TEST(SettingsFileTest, TheScalingAndVolumesAreReadAndBadValuesNamed) {
    struct CCase {
        const char* text;
        PictureScaling scaling;
        int music, effects;
        const char* warning;  // of the second line; "" for none
    } const cases[] = {
        {"scaling=fit\nscaling=stretch\n", PictureScaling::Fit, 10, 10, "scaling takes integer or fit"},
        {"music=4\neffects=0\n", PictureScaling::Integer, 4, 0, ""},
        {"music=0\nmusic=11\n", PictureScaling::Integer, 0, 10, "music takes a whole number from 0 to 10"},
        {"effects=7\neffects=-1\n", PictureScaling::Integer, 10, 7, "effects takes a whole number from 0 to 10"},
        {"effects=10\nmusic=loud\n", PictureScaling::Integer, 10, 10, "music takes a whole number from 0 to 10"},
    };
    for (const CCase& c : cases) {
        CPlayerSettings settings;
        std::vector<std::string> warnings;
        ParseSettings(c.text, settings, warnings);
        EXPECT_EQ(settings.scaling, c.scaling) << c.text;
        EXPECT_EQ(settings.music, c.music) << c.text << ": a bad value leaves the last good one";
        EXPECT_EQ(settings.effects, c.effects) << c.text;
        if (!*c.warning) {
            EXPECT_TRUE(warnings.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_NE(warnings[0].find("line 2 "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
}

TEST(SettingsFileTest, MalformedLinesAreIgnoredWithAWarningNamingThem) {
    const std::string text =
        "# comment\n"
        "fullscreen = yes\r\n"
        "\n"
        "scale=12\n"
        "mute\n"
        "flash=bright\n"
        "volume=3\n"
        "  ; another comment\n"
        "scale=2\n"
        "=true\n"
        "mute=off";
    CPlayerSettings settings;
    // Set to the opposite of what the text says, so that the last line has something to change.
    settings.muted = true;
    std::vector<std::string> warnings;
    ParseSettings(text, settings, warnings);
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_EQ(settings.scale, 2);
    EXPECT_FALSE(settings.muted) << "the last line counts without a newline";
    EXPECT_EQ(settings.flash, FlashMode::Full);
    const std::vector<std::string> lines = {"line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 10 "};
    // Fatal on purpose: the loop and the check after it index both lists up to this size.
    ASSERT_EQ(warnings.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(warnings[i].rfind(lines[i], 0), 0u) << warnings[i];
    EXPECT_NE(warnings[3].find("volume"), std::string::npos) << "the warning names the unknown key";
}

// Junk says what it is without sending control bytes to the terminal, a NUL byte is named, and
// a file of junk gives ten warnings and a count, not thousands.
TEST(SettingsFileTest, JunkIsQuotedAndCounted) {
    std::string junk;
    // Spreads the bytes over 0 to 250, control bytes and line ends among them, and gives the same
    // junk on each run. The largest product, 2999 * 7919, is about 23.7 million and fits an int.
    for (int i = 0; i < 3000; ++i) junk += static_cast<char>(i * 7919 % 251);
    CPlayerSettings settings;
    std::vector<std::string> warnings;
    const char lines[] = "mute=tr\0ue\n\x1b[2Jscale=\x07\n";
    // The length is given because the text holds a NUL, at which a plain conversion would stop.
    // The 1 taken off is the terminator that the compiler adds.
    ParseSettings(std::string(lines, sizeof lines - 1) + junk, settings, warnings);
    ASSERT_GE(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "line 1 (\"mute=tr\\x00ue\"): holds a NUL byte; mute takes true or false; ignored");
    EXPECT_EQ(warnings[1].rfind("line 2 (\"\\x1B[2Jscale=\\x07\"): ", 0), 0u) << warnings[1];
    // Ten named lines and the one that gives the count.
    EXPECT_LE(warnings.size(), 11u);
    EXPECT_EQ(warnings.back().rfind("and ", 0), 0u) << warnings.back();
    // The cast matters where char is signed: a byte of 0x80 or more would be negative, and so be
    // taken for a control byte below 0x20.
    for (const std::string& w : warnings)
        for (char c : w) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "a control byte in " << w;
    // A complete two-byte character is kept, while its first byte alone is shown as \xC3 and a tab
    // as \t. So text in other languages stays readable and broken bytes still show.
    EXPECT_EQ(PrintableBytes("caf\xC3\xA9 \xC3 tab\t"), "caf\xC3\xA9 \\xC3 tab\\t") << "whole UTF-8 kept";
    EXPECT_EQ(PrintableBytes(std::string(100, 'a'), 10), std::string(10, 'a') + "...");
}

// Ten lines are named and the rest counted, exactly; bytes are shown as they are from space to
// tilde only; an unknown key is named up to its 40th byte.
TEST(SettingsFileTest, WarningsAndPrintableBytesStopAtTheirEdges) {
    // Ten bad lines give ten warnings and no count. With 11 the last warning speaks of 1 more,
    // with 13 of 3 more, so the total stays at 11.
    for (const std::size_t bad : {10u, 11u, 13u}) {
        std::string text;
        for (std::size_t i = 0; i < bad; ++i) text += "junk\n";
        CPlayerSettings settings;
        std::vector<std::string> warnings;
        ParseSettings(text, settings, warnings);
        ASSERT_EQ(warnings.size(), bad > 10 ? 11u : bad) << bad;
        EXPECT_EQ(warnings[9].rfind("line 10 ", 0), 0u) << bad;
        if (bad > 10) {
            EXPECT_EQ(warnings.back(), "and " + std::to_string(bad - 10) + " more lines not understood; ignored");
        }
    }
    // The edges on both sides: 0x1F and 0x7F lie just outside the printable range, blank and tilde
    // just inside. The last two are halves of UTF-8 characters, a following byte without its start
    // and a start without its follower.
    const struct {
        const char* bytes;
        const char* shown;
    } edges[] = {{"\x1F", "\\x1F"}, {" ", " "}, {"~", "~"}, {"\x7F", "\\x7F"}, {"\x80", "\\x80"}, {"\xC2", "\\xC2"}};
    for (const auto& edge : edges) EXPECT_EQ(PrintableBytes(edge.bytes), edge.shown) << edge.shown;
    CPlayerSettings settings;
    std::vector<std::string> warnings;
    // With 41 letters the name is cut to 40 and gets three dots. With exactly 40 it is shown
    // whole, and the closing quote right after the letters in the expected text is what rules out
    // the dots.
    ParseSettings(std::string(41, 'k') + "=1\n", settings, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unknown key \"" + std::string(40, 'k') + "...\""), std::string::npos) << warnings[0];
    // Emptied so that warnings[0] below is the one from the second text.
    warnings.clear();
    ParseSettings(std::string(40, 'k') + "=1\n", settings, warnings);
    EXPECT_NE(warnings[0].find("unknown key \"" + std::string(40, 'k') + "\""), std::string::npos) << warnings[0];
}

#ifndef _WIN32
TEST(SettingsFileTest, UnwritableFolderFailsAndLeavesTheOldFile) {
    test::CScratchDir dir;
    // A plain file stands where a folder is needed. No user can make a folder under it, root
    // included, so this part comes before the early return for root.
    test::WriteFile(dir.File("plain"), "not a folder");
    CPlayerSettings defaults, muted;
    muted.muted = true;
    std::vector<std::string> warnings;
    CSettingsFile underFile = LoadSettingsFile(dir.File("plain/tornelle/settings.ini"), defaults, warnings);
    EXPECT_NE(SaveSettingsFile(underFile, defaults, muted), "");
    CSettingsFile nowhere = LoadSettingsFile("", defaults, warnings);
    // An empty path must give a reason as well, rather than pass for a successful save.
    EXPECT_NE(SaveSettingsFile(nowhere, defaults, muted), "");
    if (geteuid() == 0) return;  // root writes anywhere
    std::filesystem::create_directory(dir.File("config"));
    test::WriteFile(dir.File("config/settings.ini"), "flash=off\n");
    // Without write permission on the folder no new file can be made in it, although settings.ini
    // itself could be written.
    chmod(dir.File("config").c_str(), 0555);
    CSettingsFile locked = LoadSettingsFile(dir.File("config/settings.ini"), defaults, warnings);
    EXPECT_EQ(SaveSettingsFile(locked, defaults, muted), "cannot be written (Permission denied)");
    // Put back before the scratch folder is cleaned up, since entries of a folder without write
    // permission cannot be removed.
    chmod(dir.File("config").c_str(), 0755);
    EXPECT_EQ(test::ReadFile(dir.File("config/settings.ini")), "flash=off\n");
}

#endif

// Each setting is decided by itself: if it is the same at the end as at the start, the file's
// value stays, otherwise the value at the end is kept. Flash is Soft in the file and Off from
// start to end, so Soft stays. Scale starts at 2 and ends at 3, so 3 is kept.
TEST(SettingsFileTest, RunKeepsWhatThePlayerChangedNotTheOptions) {
    CPlayerSettings file;
    file.scale = 2;
    file.flash = FlashMode::Soft;
    CPlayerSettings start = file;  // options: --mute --flash off --fullscreen
    start.muted = true;
    start.flash = FlashMode::Off;
    start.fullScreen = true;
    CPlayerSettings end = start;
    EXPECT_EQ(SettingsToKeep(file, start, end), file) << "options are for one run";
    // Full screen came from an option, but the player then left it, which is a change in the run
    // and therefore counts.
    end.fullScreen = false;  // Esc
    end.muted = false;       // M
    end.scale = 3;           // the window made larger
    end.music = 4;           // [ six times
    CPlayerSettings kept = SettingsToKeep(file, start, end);
    EXPECT_FALSE(kept.fullScreen);
    EXPECT_FALSE(kept.muted);
    EXPECT_EQ(kept.scale, 3);
    EXPECT_EQ(kept.music, 4);
    EXPECT_EQ(kept.effects, 10);
    EXPECT_EQ(kept.flash, FlashMode::Soft);
}

#ifndef _WIN32
// The whole program on the recording kit, with its settings file in a scratch folder: the player
// mutes the game with M and turns the music down, and the run writes that back into the
// player's own file.
struct CProgramRun {
    std::string err;  // what standard error said
    // The whole run takes place in the constructor, so a finished object offers its results: err
    // for what was said and Settings for the file afterwards. The mode is set after writing, as a
    // read-only file could not be filled.
    CProgramRun(const std::string& settingsText, mode_t mode) {
        test::PrepareGameDir(game.path);
        test::WriteFile(config.File("tornelle/settings.ini"), settingsText);
        chmod(config.File("tornelle/settings.ini").c_str(), mode);
        const char* kept = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string before setenv, which may make the pointer from getenv invalid.
        const std::string before = kept ? kept : "";
        setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
        {
            test::CWorkingDir cwd(game.path);
            CRecordingKit kit;
            // The kit closes the game after four frames, so the key presses at frames 2 and 3 come
            // before the end of the run, when the settings are written.
            kit.closeAfterFrames = 4;
            CKitEvents mute, quieter;
            mute.mutePressed = true;
            // Three steps down from the default of 10 give the "music=7" expected in the written
            // file.
            quieter.musicSteps = -3;  // [ three times
            kit.ScriptEvents(2, mute);
            kit.ScriptEvents(3, quieter);
            testing::internal::CaptureStderr();
            // EXPECT and not ASSERT, because the fatal macros return from the function with a
            // value-less return that a constructor does not allow. It also lets the lines below
            // put the environment back.
            EXPECT_EQ(RunProgram({}, kit), 0);
            err = testing::internal::GetCapturedStderr();
        }
        // A variable that was unset comes back as an empty one. SettingsFilePath treats the two
        // alike.
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    }
    std::string Settings() const { return test::ReadFile(config.File("tornelle/settings.ini")); }
    test::CScratchDir game, config;
};

// The file has no mute or music line, so both are added at the end with the CR LF the file uses.
// The volume line is warned about but stays, and the unchanged flash line is not rewritten.
TEST(SettingsFileTest, ARunWritesOnlyWhatThePlayerChanged) {
    const CProgramRun run("# my settings\r\nvolume=7\r\nflash=soft\r\n", 0644);
    EXPECT_EQ(run.Settings(), "# my settings\r\nvolume=7\r\nflash=soft\r\nmute=true\r\nmusic=7\r\n");
    EXPECT_NE(run.err.find("line 2 (\"volume=7\"): unknown key"), std::string::npos) << run.err;
}

TEST(SettingsFileTest, ARunLeavesAReadOnlyFileAndSaysSoOnce) {
    const CProgramRun run("flash=off\n", 0444);
    EXPECT_EQ(run.Settings(), "flash=off\n");
    const std::string said = "settings.ini is read-only; the settings changed in this run are not kept";
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    // Searching from the front and from the back finds the same place only if the text occurs
    // once. The check before it rules out that both found nothing.
    EXPECT_EQ(run.err.find(said), run.err.rfind(said)) << "said once: " << run.err;
}

#endif

}  // namespace
