// Where the game's content and scores are: the content folder looked up in a fixed order (an
// option or the environment, the working directory, beside the program, a relocatable install,
// the installed data folder), and the score file beside the content or in the player's data folder.
#pragma once

#include <string>
#include <vector>

// What the lookup is given; every path is absolute except where the player gave a relative one.
struct CContentSearch {
    std::string dataOption;       // --data DIR; "" when not given
    std::string dataEnvironment;  // TORNELLE_DATA; "" when unset
    std::string workingDirectory;
    std::string programPath;    // the program file itself ("" when unknown)
    std::string installedData;  // the data folder chosen when the game was built
};

// Where the content was found, and everywhere that was looked.
struct CContentPlace {
    std::string folder;               // absolute; "" when no folder holds content
    bool inWorkingDirectory = false;  // the folder is the working directory
    std::vector<std::string> tried;   // every folder looked in, in order, each once
};

// Whether a folder holds the game's content: a "file" folder or a "file.dat" archive.
bool HoldsContent(const std::string& folder);

// Looks for the content: the folder of --data or TORNELLE_DATA alone when one is given (the
// option first), else the working directory, the program's folder and its parent, the folder
// ../share/games/tornelle from the program's, and the installed data folder. The first folder
// for which holds answers true wins.
CContentPlace FindContent(const CContentSearch& search, bool (*holds)(const std::string& folder) = HoldsContent);

// What is wrong with the folder that --data or TORNELLE_DATA names, for the player: "the
// folder F given by --data does not exist" (is not a folder, holds neither file/ nor file.dat);
// "" when neither names one or the content was found in it. F is the absolute folder looked in.
std::string GivenFolderProblem(const CContentSearch& search, const CContentPlace& place);

// The search as the running program sees it: the environment, the working directory and
// /proc/self/exe, with the data folder compiled in.
CContentSearch ProgramContentSearch(const std::string& dataOption);

// The score file: "score.dat" in the working directory when the content was found there (as
// the game has always kept it); otherwise $XDG_DATA_HOME/tornelle/score.dat, or
// $HOME/.local/share/tornelle/score.dat when XDG_DATA_HOME is unset, empty or relative. "" when
// neither gives a place. xdgDataHome and home may be null.
std::string ScoreFilePath(const CContentPlace& place, const char* xdgDataHome, const char* home);
// The player's data folder for the game, $XDG_DATA_HOME/tornelle or $HOME/.local/share/tornelle
// as for the score file (whatever the content's place); "" when neither gives a place.
std::string DataFolder(const char* xdgDataHome, const char* home);
// Makes the folders a file of the player's (the scores, the replays) lives in, the game's own
// (the last) with mode 0700. False when a folder cannot be made; an existing folder is left as
// it is.
bool MakeScoreFolder(const std::string& scoreFile);

// The place the program found its content in, for the messages that explain a failure to load;
// the working directory, as found there, until the program sets it.
void SetContentPlace(const CContentPlace& place);
// Goes back to the working directory, as before any SetContentPlace.
void ClearContentPlace();
const CContentPlace& ContentPlace();
// "a, b and c": folder names joined for a message.
std::string JoinPlaces(const std::vector<std::string>& places);
