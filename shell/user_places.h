// Where this system keeps a player's files, read from the environment: the XDG folders on Linux
// (shell/user_places.cpp), %APPDATA%\Tornelle on Windows, or beside a portable program
// (shell/windows/user_places_windows.cpp).
#pragma once

#include <string>

#include "shell/content_location.h"

// The score file for content found at place: on Linux "score.dat" in the working directory when
// the content is there, else in the player's data folder; on Windows always in the player's data
// folder. "" when the environment gives none.
std::string ScoreFilePath(const CContentPlace& place);
// A score file an earlier version kept where this one no longer looks, to be merged into
// ScoreFilePath's (shell/earlier_scores.h): on Windows score.dat beside the program; "" on Linux.
std::string EarlierScoreFile();
// The folder the player's replays are kept in, replays/ in the player's data folder (whatever
// the content's place); "" when the environment gives none.
std::string ReplayFolder();
// The folder of the games waiting for the score board, board-queue/ in the player's data folder;
// "" when the environment gives none.
std::string BoardQueueFolder();
// The settings file, settings.ini in the player's settings folder; "" when the environment
// gives none.
std::string SettingsFilePath();

// Why there is no data folder ("neither XDG_DATA_HOME nor HOME is set"), and no settings folder.
extern const char* const kNoDataPlace;
extern const char* const kNoSettingsPlace;
// The environment variable that moves the data folder elsewhere, named in advice.
extern const char* const kDataPlaceVariable;
