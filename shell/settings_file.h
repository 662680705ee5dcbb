// The settings file, settings.ini: the player's remembered settings as key=value lines, read at
// start without ever blocking (a bad file never stops the game), and written back by changing
// only the lines of the settings that changed, so the player's own lines stay as they were.
#pragma once

#include <string>
#include <vector>

#include "shell/player_settings.h"
#include "shell/settings_text.h"

// Where the file is: $XDG_CONFIG_HOME/tornelle/settings.ini, or $HOME/.config/tornelle/
// settings.ini when XDG_CONFIG_HOME is unset, empty or not an absolute path; "" when neither
// gives a place. Either argument may be null.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home);

// The settings file as it was read, for writing it back.
struct CSettingsFile {
    std::string path;
    // Missing: no file yet (one is made when a setting changes); Readable: text is the whole
    // file; Kept: it is never replaced, and why says why ("is read-only", "is not a regular
    // file", "cannot be read (...)", "is larger than 64 KiB").
    enum class State { Missing, Readable, Kept } state = State::Missing;
    std::string text;
    std::string why;
};

// Reads the file at path into settings and returns it. A missing file changes nothing and says
// nothing. A file that is not a regular file (a FIFO, a folder) or cannot be read adds a warning
// and is not read; of one larger than 64 KiB only the start is read, with a warning. A symbolic
// link is read and later written through, at its target.
CSettingsFile LoadSettingsFile(const std::string& path, CPlayerSettings& settings, std::vector<std::string>& warnings);
// Writes the settings that differ between from and to into the file as it is on disk now (read
// again, so that lines added and settings changed by others since are kept; a setting changed by
// both takes this write's value, the later), under a lock another game writing it waits for
// (settings.ini.lock), through a temporary file, fsync and rename at the link's target when
// path is a link, making the file's folder when there is no file yet. Returns "" and updates
// file, or why not (file Kept, now or at the start; the lock held elsewhere; the system's
// reason), leaving any old file whole.
std::string SaveSettingsFile(CSettingsFile& file, const CPlayerSettings& from, const CPlayerSettings& to);

// The settings to keep after a run: those of the file, with each setting the player changed
// during the run (full screen, mute, the volumes, the window's size; the scaling and the flash
// once something changes them) between the start of the run and its end. Options of the
// command line stay out, unless the player changed that setting. The same merges two copies of
// the file: the stored one as file, with what changed between base and local.
CPlayerSettings SettingsToKeep(const CPlayerSettings& file, const CPlayerSettings& atStart,
                               const CPlayerSettings& atEnd);
