// The settings file: its place, round trips, malformed lines, an unwritable folder, and which
// settings a run keeps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/settings_file.h"
#include "test_support.h"

namespace {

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
    for (const CCase& c : cases)
        EXPECT_EQ(SettingsFilePath(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(SettingsFileTest, RoundTrip) {
    test::CScratchDir dir;
    const std::string path = dir.File("config/tornelle/settings.ini");
    CPlayerSettings settings;
    settings.fullScreen = true;
    settings.scale = 3;
    settings.muted = true;
    settings.flash = FlashMode::Soft;
    for (const CPlayerSettings& saved : {settings, CPlayerSettings()}) {
        ASSERT_TRUE(SaveSettingsFile(path, saved)) << "the folders are made";
        CPlayerSettings read;
        read.scale = 5;  // the file says "auto" for none
        std::vector<std::string> warnings;
        LoadSettingsFile(path, read, warnings);
        EXPECT_EQ(read, saved);
        EXPECT_TRUE(warnings.empty());
    }
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("config/tornelle")))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(leftovers, std::vector<std::string>{"settings.ini"}) << "no temporary file stays";
}

TEST(SettingsFileTest, MissingFileGivesTheDefaultsSilently) {
    test::CScratchDir dir;
    CPlayerSettings settings;
    std::vector<std::string> warnings;
    LoadSettingsFile(dir.File("nothing/settings.ini"), settings, warnings);
    LoadSettingsFile("", settings, warnings);
    EXPECT_EQ(settings, CPlayerSettings());
    EXPECT_TRUE(warnings.empty());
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
    settings.muted = true;
    std::vector<std::string> warnings;
    ParseSettings(text, settings, warnings);
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_EQ(settings.scale, 2);
    EXPECT_FALSE(settings.muted) << "the last line counts without a newline";
    EXPECT_EQ(settings.flash, FlashMode::Full);
    const std::vector<std::string> lines = {"line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 10 "};
    ASSERT_EQ(warnings.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(warnings[i].rfind(lines[i], 0), 0u) << warnings[i];
    EXPECT_NE(warnings[3].find("volume"), std::string::npos) << "the warning names the unknown key";
}

TEST(SettingsFileTest, BinaryOrHugeFilesDoNoHarm) {
    test::CScratchDir dir;
    std::string junk(200000, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7919 % 251);
    test::WriteFile(dir.File("settings.ini"), junk + "\nmute=true\n");
    CPlayerSettings settings;
    std::vector<std::string> warnings;
    LoadSettingsFile(dir.File("settings.ini"), settings, warnings);
    EXPECT_FALSE(settings.muted) << "only the first 64 KiB is read";
    LoadSettingsFile(dir.path, settings, warnings);  // a folder
    EXPECT_FALSE(warnings.empty());
}

TEST(SettingsFileTest, UnwritableFolderFailsAndLeavesTheOldFile) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("plain"), "not a folder");
    EXPECT_FALSE(SaveSettingsFile(dir.File("plain/tornelle/settings.ini"), CPlayerSettings()));
    EXPECT_FALSE(SaveSettingsFile("", CPlayerSettings()));
    // A folder where the settings file should be: the replacement fails and the folder stays.
    std::filesystem::create_directories(dir.File("config/settings.ini"));
    EXPECT_FALSE(SaveSettingsFile(dir.File("config/settings.ini"), CPlayerSettings()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("config/settings.ini")));
}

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
    end.fullScreen = false;  // Esc
    end.muted = false;       // M
    end.scale = 3;           // the window made larger
    CPlayerSettings kept = SettingsToKeep(file, start, end);
    EXPECT_FALSE(kept.fullScreen);
    EXPECT_FALSE(kept.muted);
    EXPECT_EQ(kept.scale, 3);
    EXPECT_EQ(kept.flash, FlashMode::Soft);
}

}  // namespace
