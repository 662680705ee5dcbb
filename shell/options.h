// The program's command line: a table of options, read into COptions or refused with a reason,
// and the usage text made from the same table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/player_settings.h"

struct COptions {
    bool help = false;
    bool version = false;
    bool records = false;  // --records: print the player's records and exit
    // The settings given for this run, as (key, value) in the order given; the others come from
    // the settings file.
    std::vector<std::pair<std::string, std::string>> settings;
    bool noPauseOnFocusLoss = false;
    std::string dataFolder;  // --data DIR: where the content is; "" to look for it
    std::string watchFile;   // --watch FILE: a replay to play in the window; "" to play
};

// Reads the arguments that follow the program's name: "--name", "--name value" or
// "--name=value". Returns "" with options filled, or what is wrong (an unknown option, a
// missing or bad value, a stray argument).
std::string ParseOptions(const std::vector<std::string>& arguments, COptions& options);
// The usage text: the synopsis and one line per option.
std::string UsageText();
// The program's name and version, one line.
std::string VersionText();
// Lays the options given over the settings read from the file.
void ApplyOptions(const COptions& options, CPlayerSettings& settings);
