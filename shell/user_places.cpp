// The player's folders on Linux: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their defaults under $HOME.
#include "shell/user_places.h"

#include <cstdlib>

#include "shell/settings_file.h"

const char* const kNoDataPlace = "neither XDG_DATA_HOME nor HOME is set";
const char* const kNoSettingsPlace = "neither XDG_CONFIG_HOME nor HOME is set";
const char* const kDataPlaceVariable = "XDG_DATA_HOME";

std::string ScoreFilePath(const CContentPlace& place) {
    return ScoreFilePath(place, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string EarlierScoreFile() { return ""; }  // the score file has never moved here

std::string ReplayFolder() {
    const std::string folder = DataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return folder.empty() ? "" : folder + "/replays";
}

std::string BoardQueueFolder() {
    const std::string folder = DataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return folder.empty() ? "" : folder + "/board-queue";
}

std::string SettingsFilePath() { return SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }
