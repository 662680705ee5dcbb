// The player's folders on Windows: %APPDATA%\Tornelle holds the scores, the settings and the
// replays whatever the working folder, unless portable.txt beside the program keeps them all
// beside it (a copy carried on a stick).
#include "shell/user_places.h"

#include <system_error>

#include "kit/host.h"

const char* const kNoDataPlace = "APPDATA is not set";
const char* const kNoSettingsPlace = "APPDATA is not set";
const char* const kDataPlaceVariable = "APPDATA";
namespace {
// The file beside the program that keeps the player's files beside it too.
constexpr char kPortableMarker[] = "portable.txt";

// The program's folder with '/' between names, or "" when the system cannot say.
std::string ProgramFolder() {
    const std::string program = ProgramFile();
    return program.empty() ? "" : TextOf(PathOf(program).parent_path());
}

bool Portable() {
    const std::string folder = ProgramFolder();
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(PathOf(folder) / kPortableMarker, error);
}

// The portable program's folder, else %APPDATA%\Tornelle with '/' between names; "" when APPDATA
// is unset or not absolute.
std::string GameFolder() {
    if (Portable()) return ProgramFolder();
    const std::optional<std::string> appData = EnvironmentValue("APPDATA");
    if (!appData || appData->empty() || !PathOf(*appData).is_absolute()) return "";
    return TextOf(PathOf(*appData) / "Tornelle");
}
}  // namespace

std::string ScoreFilePath(const CContentPlace& place) {
    (void)place;  // the player's one table, wherever the game was started
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/score.dat";
}

std::string EarlierScoreFile() {
    // Earlier versions kept the table in the working folder when the content was there: beside
    // the program, when it was started from its own folder.
    const std::string folder = ProgramFolder();
    return folder.empty() || Portable() ? "" : folder + "/score.dat";
}

std::string ReplayFolder() {
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/replays";
}

std::string BoardQueueFolder() {
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/board-queue";
}

std::string SettingsFilePath() {
    const std::string folder = GameFolder();
    return folder.empty() ? "" : folder + "/settings.ini";
}
