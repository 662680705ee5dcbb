// The program as the player starts it: the command line, the settings file, the game on the
// real kit, and the settings kept for next time.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/player_settings.h"
#include "shell/records_file.h"
#include "shell/settings_file.h"

class CHostKit;
class CGameMain;
class CGameRunner;
struct CReplayRecord;

// The program's run in three parts, for platforms that run its frames one call at a time (the
// browser's animation frames) as well as for the desktop's loop (RunProgram).
class CProgram {
public:
    // With a seed source, each game is seeded from it and kept as a replay in the player's
    // replay folder once it has ended; without one, the kit's random numbers run on as seeded
    // and no replay is kept.
    explicit CProgram(CHostKit& kit, std::function<std::uint64_t()> seedSource = nullptr);
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // Begin's answer when the game is running: call Step until it answers false, then Finish.
    static constexpr int kRunning = INT_MIN;
    // Reads the arguments (without the program's name) and the settings file, finds the content
    // and starts the game. Returns kRunning, or the exit code when there is no game to run: 0
    // after --help, --version or --records (1 when the records cannot be read), 2 for a bad command line (the usage on standard error) or a
    // content folder given by --data or TORNELLE_DATA that holds no content, or a --watch replay
    // that cannot be read or was played with other content (said on standard error, before any
    // window), -1 when the kit cannot start or the game cannot run.
    int Begin(const std::vector<std::string>& arguments);
    // Runs one frame; false, running nothing, once the game has ended (window closed, quit). A
    // change to the settings is kept once it has stood for kSettleFrames frames (a held volume key
    // writes the file once), so that a failure to keep it shows in the game.
    bool Step();
    static constexpr int kSettleFrames = 30;
    // Writes the settings file when the player has changed a setting since it was last written
    // (or read), so that they last where the program may never reach Finish (a browser tab).
    void KeepChangedSettings();
    // Shuts the game down and keeps the settings the player changed. Returns the exit code, 0.
    int Finish();

    // The running game, null before Begin started it.
    const CGameRunner* Runner() const { return runner.get(); }
    CGameRunner* Runner() { return runner.get(); }

private:
    // Writes the settings file with what the player changed between baseline and now.
    void KeepSettings(const CPlayerSettings& now);
    // Keeps a finished game's replay in the replay folder, telling once when it cannot.
    void KeepReplay(const CReplayRecord& record);
    // Adds to the records what the run played since they were last added to: a game that ended
    // (given, and counted unless watched or practice) and the time played.
    void AddToRecords(const CGameMain* ended);
    // Reads the replay to watch and checks it against the content. Returns "" or why not.
    std::string ReadWatched(const std::string& path, CReplayRecord& record);

    CHostKit& kit;
    std::function<std::uint64_t()> seedSource;
    std::unique_ptr<CGameRunner> runner;
    bool replaysNotKeptTold = false;
    std::unique_ptr<CRecordsFile> records;
    bool watching = false;
    bool recordsNotKeptTold = false;
    int framesInRecords = 0;  // the runner's frames already added to the records
    std::string settingsPath;
    CSettingsFile settingsFile;  // as it was read or last written
    bool settingsNotKeptTold = false;
    CPlayerSettings fileSettings;  // as the settings file holds them
    CPlayerSettings baseline;      // as the game started with them, or as they were last kept
    CPlayerSettings lastSeen;      // as KeepChangedSettings last found them
    CPlayerSettings settling;      // as Step last found them
    int settledFrames = 0;         // frames they have stood as they are
};

// Runs the program with its arguments (without its name) on a kit until the game ends. Returns
// the exit code: 0 after --help, --version or a normal run, 2 for a bad command line or a given
// content folder without content (as Begin), -1 when the kit cannot start or the game cannot run.
int RunProgram(const std::vector<std::string>& arguments, CHostKit& kit,
               std::function<std::uint64_t()> seedSource = nullptr);
