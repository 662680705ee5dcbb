// The settings' table serves the file, the command line and --help alike: each setting through
// every path gives the same settings, and writes back as it was read.
#include <gtest/gtest.h>

#include <map>

#include "shell/options.h"
#include "shell/settings_table.h"
#include "shell/settings_text.h"

namespace {

// A value other than the default for each setting; a setting added to the table needs one here.
const std::map<std::string, std::string> kSamples = {
    {"fullscreen", "true"}, {"scale", "3"},    {"scaling", "fit"}, {"mute", "true"},
    {"music", "4"},         {"effects", "0"},  {"flash", "soft"},  {"scoreboard", "https://board.example.org"},
    {"name", "Ami"},        {"send", "never"},
};

TEST(SettingsTableTest, EverySettingReadsTheSameFromTheFileAndTheCommandLine) {
    for (const CSettingRow& row : SettingRows()) {
        const auto sample = kSamples.find(row.key);
        ASSERT_NE(sample, kSamples.end()) << row.key << " has no sample value in this test";
        CPlayerSettings fromFile;
        std::vector<std::string> warnings;
        ParseSettings(std::string(row.key) + "=" + sample->second + "\n", fromFile, warnings);
        EXPECT_TRUE(warnings.empty()) << row.key;
        EXPECT_NE(fromFile, CPlayerSettings()) << row.key << ": the sample is not the default";
        EXPECT_EQ(row.write(fromFile), sample->second) << row.key << ": written back as read";

        // The first option that can give the sample: one taking a value, or the switch to it.
        bool given = false;
        for (const CSettingOption& option : row.options) {
            if (!option.name || (option.fixedValue && sample->second != option.fixedValue)) continue;
            std::vector<std::string> arguments{option.name};
            if (!option.fixedValue) arguments.push_back(sample->second);
            COptions options;
            ASSERT_EQ(ParseOptions(arguments, options), "") << option.name;
            CPlayerSettings fromOptions;
            ApplyOptions(options, fromOptions);
            EXPECT_EQ(fromOptions, fromFile) << option.name;
            EXPECT_NE(UsageText().find(std::string("  ") + option.name), std::string::npos)
                << option.name << " in --help";
            given = true;
        }
        EXPECT_TRUE(given) << row.key << ": no option gives it";

        CPlayerSettings untouched = fromFile;
        const std::string why = row.read("non\x01sense", untouched);
        EXPECT_EQ(why.rfind("takes ", 0), 0u) << row.key << ": " << why;
        EXPECT_EQ(untouched, fromFile) << row.key << ": a bad value changes nothing";
    }
}

TEST(SettingsTableTest, ANewFileListsEverySettingAndReadsBackTheSame) {
    CPlayerSettings changed;
    std::vector<std::string> warnings;
    for (const auto& sample : kSamples) ParseSettings(sample.first + "=" + sample.second, changed, warnings);
    ASSERT_TRUE(warnings.empty());
    CPlayerSettings read;
    ParseSettings(FormatSettings(changed), read, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(read, changed);
    for (const CSettingRow& row : SettingRows())
        EXPECT_NE(FormatSettings(CPlayerSettings()).find(std::string("\n") + row.key + "="), std::string::npos)
            << row.key;
}

}  // namespace

// The window's size at the edges of its range: 1 is a size of its own, "auto" the default's 0.
TEST(SettingsTableTest, TheSmallestScaleAndAutoWriteBackAsRead) {
    const CSettingRow* scale = FindSetting("scale");
    ASSERT_NE(scale, nullptr);
    CPlayerSettings settings;
    settings.scale = 5;
    ASSERT_EQ(scale->read("1", settings), "");
    EXPECT_EQ(settings.scale, 1);
    EXPECT_EQ(scale->write(settings), "1");
    ASSERT_EQ(scale->read("auto", settings), "");
    EXPECT_EQ(settings, CPlayerSettings()) << "auto is the default";
    EXPECT_EQ(scale->write(settings), "auto");
}
