// The player's settings in one table: each row is one setting as the settings file names and
// writes it, and as the command line gives it and --help explains it. The file, the options, the usage and the page's
// address all read this table; a new setting is one row (and its member of CPlayerSettings).
#pragma once

#include <string>
#include <vector>

#include "shell/player_settings.h"

// A command-line option of a setting: "--scale N" takes a value; a switch ("--mute") gives a
// fixed one.
struct CSettingOption {
    const char* name = nullptr;        // with its "--"; null: no such option
    const char* fixedValue = nullptr;  // a switch's value; null: the option takes one
    const char* valueName = nullptr;   // what the value is, for --help ("N", "full|soft|off")
    const char* help = nullptr;        // one line of --help
};

struct CSettingRow {
    const char* key;  // the settings file's key
    // Reads a value into settings: "" when it is one, else what the setting takes ("takes a
    // whole number from 0 to 10"), settings then unchanged.
    std::string (*read)(const std::string& value, CPlayerSettings& settings);
    // The setting's value as the file writes it.
    std::string (*write)(const CPlayerSettings& settings);
    CSettingOption options[2];
};

// Every setting, in the order a new settings file lists them.
const std::vector<CSettingRow>& SettingRows();
// The row of a key, or null.
const CSettingRow* FindSetting(const std::string& key);
