// The missing content on Windows, for a player: the game's files are not beside tornelle.exe, so
// reinstall or unpack again; the folders looked in come after, with Windows paths.
#include "shell/content_advice.h"

#include "kit/host.h"

std::string NoContentAdvice(const std::string& fontPath, const CContentPlace& place) {
    const std::string program = ProgramFile();
    const std::string folder = program.empty() ? "" : TextOf(PathOf(program).parent_path());
    std::vector<std::string> tried;
    for (const std::string& looked : place.tried) tried.push_back(PathForPlayer(looked));
    return "The game's files are missing: there is no file.dat beside tornelle.exe" +
           (folder.empty() ? std::string() : " in " + PathForPlayer(folder)) +
           ".\nReinstall Tornelle, or unpack the whole zip again and start tornelle.exe in the unpacked folder."
           "\n\nDetails: cannot load " +
           PathForPlayer(fontPath) + "; looked in " + JoinPlaces(tried) + ".";
}
