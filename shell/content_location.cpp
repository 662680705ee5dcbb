// The content folder's lookup and the score file's place.
#include "shell/content_location.h"

#include <filesystem>

#include "kit/host.h"
#include "shell/built_in.h"

#ifndef TORNELLE_INSTALLED_DATA
#define TORNELLE_INSTALLED_DATA "/usr/local/share/games/tornelle"
#endif

namespace fs = std::filesystem;

namespace {
// An absolute, tidied path ("" stays ""): lookups compare folders by these.
std::string Tidy(const std::string& path, const std::string& base) {
    if (path.empty()) return path;
    fs::path p = PathOf(path);
    // A relative path is taken from base: "../data" with base "/home/u" becomes "/home/data".
    if (p.is_relative()) p = PathOf(base) / p;
    // This works on the text alone: the disk is not read and links are not followed. With the end
    // slashes cut as well, "/data/" and "/data" compare equal; a lone "/" stays.
    std::string text = TextOf(p.lexically_normal());
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

CContentPlace lastPlace;
bool placeSet = false;
}  // namespace

bool HoldsContent(const std::string& folder) {
    // With an error code given, a folder that cannot be looked into counts as holding nothing
    // instead of throwing.
    std::error_code error;
    return fs::is_directory(PathOf(folder) / "file", error) ||
           fs::is_regular_file(PathOf(folder) / (std::string("file.") + kArchiveExtension), error);
}

// Tries the candidates in order and stops at the first that holds content. If none does, folder
// stays empty and tried lists every place for the player's message.
CContentPlace FindContent(const CContentSearch& search, bool (*holds)(const std::string& folder)) {
    const std::string& cwd = search.workingDirectory;
    std::vector<std::string> candidates;
    // The option wins over the environment. A folder given either way is the only one tried, so a
    // mistyped one is reported and not covered up by content found elsewhere.
    const std::string given = !search.dataOption.empty() ? search.dataOption : search.dataEnvironment;
    if (!given.empty()) {
        candidates.push_back(Tidy(given, cwd));
    } else {
        candidates.push_back(Tidy(cwd, cwd));
        if (!search.programPath.empty()) {
            const fs::path programFolder = PathOf(Tidy(search.programPath, cwd)).parent_path();
            candidates.push_back(TextOf(programFolder));
            // For a program at /opt/t/bin/game the three places are /opt/t/bin, /opt/t and, with
            // the ".." folded away, /opt/t/share/games/tornelle.
            candidates.push_back(Tidy(TextOf(programFolder.parent_path()), cwd));
            candidates.push_back(Tidy(TextOf(programFolder / ".." / "share" / "games" / "tornelle"), cwd));
        }
        candidates.push_back(Tidy(search.installedData, cwd));
    }
    CContentPlace place;
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        bool seen = false;
        // The same folder can come up twice, as when the game is run from its own folder; it is
        // tried and named once.
        for (const std::string& earlier : place.tried) seen = seen || earlier == folder;
        if (seen) continue;
        place.tried.push_back(folder);
        if (holds(folder)) {
            place.folder = folder;
            // Compared by path, so a folder given by option or environment counts too when it is
            // the working one. ScoreFilePath depends on this.
            place.inWorkingDirectory = folder == Tidy(cwd, cwd);
            break;
        }
    }
    return place;
}

std::string GivenFolderProblem(const CContentSearch& search, const CContentPlace& place) {
    const bool option = !search.dataOption.empty();
    // Speaks only when a folder was given and did not serve. FindContent then tried that one
    // alone, so the front of tried is the folder given.
    if ((!option && search.dataEnvironment.empty()) || !place.folder.empty() || place.tried.empty()) return "";
    const std::string& folder = place.tried.front();
    std::error_code error;
    const fs::file_status status = fs::status(PathOf(folder), error);
    std::string lacks;
    // Tested before error, because a missing path may set error as well and would then be reported
    // as one that cannot be looked into.
    if (status.type() == fs::file_type::not_found)
        lacks = "does not exist";
    else if (error)
        lacks = "cannot be looked into (" + error.message() + ")";
    else if (!fs::is_directory(status))
        lacks = "is not a folder";
    else
        lacks = std::string("holds neither file/ nor file.") + kArchiveExtension;
    return "the content folder " + folder + " given by " + (option ? "--data" : "TORNELLE_DATA") + " " + lacks;
}

CContentSearch ProgramContentSearch(const std::string& dataOption) {
    CContentSearch search;
    search.dataOption = dataOption;
    // A variable that is not set counts the same as an empty one: no folder given.
    search.dataEnvironment = EnvironmentValue("TORNELLE_DATA").value_or("");
    std::error_code error;
    search.workingDirectory = TextOf(fs::current_path(error));
    search.programPath = ProgramFile();
    search.installedData = TORNELLE_INSTALLED_DATA;
    return search;
}

std::string ScoreFilePath(const CContentPlace& place, const char* xdgDataHome, const char* home) {
    // Content in the working folder keeps its scores beside it, by a relative path; otherwise they
    // go to the player's data folder, and "" means there is none.
    if (place.inWorkingDirectory) return "score.dat";
    const std::string folder = DataFolder(xdgDataHome, home);
    return folder.empty() ? "" : folder + "/score.dat";
}

std::string DataFolder(const char* xdgDataHome, const char* home) {
    // Null, empty and relative values are passed over: "data" with a home of "/home/u" gives
    // "/home/u/.local/share/tornelle".
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/tornelle";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/tornelle";
    return "";
}

bool MakeScoreFolder(const std::string& scoreFile) {
    const fs::path folder = PathOf(scoreFile).parent_path();
    // A bare "score.dat" has no folder part, so there is nothing to make.
    if (folder.empty()) return true;
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    // Only the folders above are made here, with the usual rights.
    fs::create_directories(folder.parent_path(), error);
    if (error) return false;
    // The game's own folder is the player's alone.
    return MakePrivateFolder(TextOf(folder));
}

void SetContentPlace(const CContentPlace& place) {
    lastPlace = place;
    placeSet = true;
}

void ClearContentPlace() {
    lastPlace = CContentPlace();
    placeSet = false;
}

const CContentPlace& ContentPlace() {
    // placeSet stays false here, so until a place is set each call reads the working folder anew
    // and follows a change of it.
    if (!placeSet) {
        std::error_code error;
        lastPlace.folder = TextOf(fs::current_path(error));
        lastPlace.inWorkingDirectory = true;
        lastPlace.tried = {lastPlace.folder};
    }
    return lastPlace;
}

// One place gives "a", two "a and b", three "a, b and c"; none gives "".
std::string JoinPlaces(const std::vector<std::string>& places) {
    std::string text;
    for (std::size_t i = 0; i < places.size(); ++i)
        text += (i == 0 ? "" : (i + 1 == places.size() ? " and " : ", ")) + places[i];
    return text;
}
