// The settings file, settings.ini: the player's remembered settings as key=value lines, read at
// start (a bad file never stops the game) and replaced whole when they change.
#pragma once

#include <string>
#include <vector>

#include "shell/player_settings.h"

// Where the file is: $XDG_CONFIG_HOME/tornelle/settings.ini, or $HOME/.config/tornelle/
// settings.ini when XDG_CONFIG_HOME is unset, empty or not an absolute path; "" when neither
// gives a place. Either argument may be null.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home);
// The same from the environment.
std::string SettingsFilePath();

// Reads fullscreen, scale, mute and flash lines from text into settings; what the text does not
// set keeps its value. Blank lines and lines starting with # or ; are comments. A line that is
// not key=value, names an unknown key or has a bad value is ignored, with a warning naming its
// line added to warnings.
void ParseSettings(const std::string& text, CPlayerSettings& settings, std::vector<std::string>& warnings);
// The text of a file that ParseSettings reads back as these settings.
std::string FormatSettings(const CPlayerSettings& settings);

// Reads the file at path into settings. A missing file changes nothing and says nothing; an
// unreadable one adds a warning.
void LoadSettingsFile(const std::string& path, CPlayerSettings& settings, std::vector<std::string>& warnings);
// Replaces the file at path (creating its folder) with the settings, through a temporary file,
// fsync and rename. False when it cannot, leaving any old file whole.
bool SaveSettingsFile(const std::string& path, const CPlayerSettings& settings);

// The settings to keep after a run: those of the file, with what the player changed during the
// run (full screen, mute, the window's size) between the start of the run and its end. Options
// of the command line stay out, unless the player changed that setting.
CPlayerSettings SettingsToKeep(const CPlayerSettings& file, const CPlayerSettings& atStart, const CPlayerSettings& atEnd);
