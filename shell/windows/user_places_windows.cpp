// The player's folders on Windows: %APPDATA%\Tornelle holds both the scores and the settings.
#include "shell/user_places.h"

#include "kit/host.h"

const char* const kNoDataPlace = "APPDATA is not set";
const char* const kNoSettingsPlace = "APPDATA is not set";
const char* const kDataPlaceVariable = "APPDATA";

namespace {
// %APPDATA%\Tornelle with '/' between names, or "" when APPDATA is unset or not absolute.
std::string GameFolder() {
    const std::optional<std::string> appData = EnvironmentValue("APPDATA");
    if (!appData || appData->empty() || !PathOf(*appData).is_absolute()) return "";
    return TextOf(PathOf(*appData) / "Tornelle");
}
}  // namespace

std::string ScoreFilePath(const CContentPlace& place) {
    if (place.inWorkingDirectory) return "score.dat";
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/score.dat";
}

std::string ReplayFolder() {
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/replays";
}

std::string SettingsFilePath() {
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/settings.ini";
}
