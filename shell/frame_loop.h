// The frame loop: one frame step shared by the program, the tests, the benchmarks and the
// tools, and a runner that drives it one frame per call (the program's loop, or a platform that
// calls the program once per frame and may not be blocked).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/left_button.h"
#include "shell/board_play.h"
#include "shell/board_view.h"
#include "shell/help.h"
#include "shell/pause.h"
#include "shell/player_settings.h"
#include "shell/records.h"
#include "shell/records_view.h"
#include "shell/replay_recorder.h"
#include "shell/save_notice.h"
#include "shell/sound_indicator.h"

class CKit;
class CHostKit;
class CFileLayer;
class CGameMain;
struct CKitEvents;

// Called after each frame's Update, before the frame is presented (for replays and screenshots).
using CFrameObserver = std::function<void(const CGameMain& game, int frame)>;

// Refreshes leftButtonFrames from the kit's mouse buttons.
void UpdateLeftButton(CKit& kit);

// Has the file layer read the game's content from its archives (file.dat) where they stand in
// for the folders, as StartKit does; before Start for what is read early (a replay's check).
void UseGameArchives(CFileLayer& files);

// Gives the kit the built-in settings and the player's (window or full screen, the window's
// size, mute), has it decode the catalogue's pictures and sounds ahead (loading takes them),
// starts it and sets up its screen. Returns 0, or -1 when the kit cannot start.
int StartKit(CHostKit& kit, const CPlayerSettings& settings = CPlayerSettings());

// What the shell draws over a frame after the scene (and the observer) and before it is shown.
using CFrameOverlay = std::function<void()>;

// One frame: clears the back buffer, refreshes leftButtonFrames, runs the scene's Update, calls
// the observer (with frame, counted from 1), draws the overlay and presents the frame (unless
// present is false: a frame run ahead, as fast-forwarding does, and never shown).
void RunFrame(CHostKit& kit, CGameMain& game, const CFrameObserver& observer = nullptr, int frame = 0,
              const CFrameOverlay& overlay = nullptr, bool present = true);

// The game from start-up to shutdown, one frame per Step, with the shell's part of each frame:
// the shell keys (full screen, mute and volumes, quit, skipping the story) with the sound's
// indicator, the notice of files not kept, and the pause.
class CGameRunner {
public:
    explicit CGameRunner(CHostKit& kit, CFrameObserver observer = nullptr,
                         const CPlayerSettings& settings = CPlayerSettings());
    // Shuts the kit down if Finish has not, then destroys the scene.
    ~CGameRunner();
    CGameRunner(const CGameRunner&) = delete;
    CGameRunner& operator=(const CGameRunner&) = delete;

    // Where the scene keeps its high scores ("score.dat" in the working directory unless set);
    // set before Start.
    void SetScoreFile(const std::string& path) { scoreFile = path; }
    // The scene reads and writes no score file: it starts from the built-in table and keeps
    // won scores in memory for the run (for tools that play many games). Set before Start.
    void KeepScoresInMemory() { scoresInMemory = true; }
    // Records every game of the run and gives each to keep once it has ended (see
    // CReplayRecorder). The first game's seed, and each later game's, come from seedSource: the
    // runner seeds the kit with them. Set before Start.
    void RecordReplays(std::function<std::uint64_t()> seedSource, std::function<void(const CReplayRecord&)> keep);
    // Calls ended with the scene once for each game whose end has settled (the game-over or
    // all-clear screen waiting for a press; watched and practice games too), or, at Finish, for
    // a game that ended but had not settled. Set before Start.
    void OnGameEnd(std::function<void(const CGameMain&)> ended) { gameEnded = std::move(ended); }
    // Plays a replay instead of the player: its seed, its presses and skips (the player's
    // clicks and skips do nothing but resume a pause), F or a gamepad's right shoulder switching
    // fast-forward (kFastForward frames a step); after its last frame the game holds under
    // "Replay over — click to close" and the click ends the run. Set before Start.
    void Watch(const CReplayRecord& replay);
    // The frames a fast-forwarding step runs.
    static constexpr int kFastForward = 4;
    // Starts the kit, makes and loads the scene, gives the window its icon and starts a new
    // game. Returns 0, or -1 when the kit cannot start or the game cannot run (the player has
    // been told; the kit is shut down).
    int Start();
    // Runs one frame while the window is open: the scene's, or the pause's while the game is
    // paused. Returns false, running nothing, once the window is closed or the player quit (or
    // before Start succeeded).
    bool Step();
    // Shuts the kit down; the scene stays until the runner goes, as it must outlive the kit.
    void Finish();

    // The scene, null before Start.
    CGameMain* Game() const { return game.get(); }
    // Frames of the scene run so far (paused frames run none).
    int Frames() const { return frame; }
    bool Paused() const { return pause.Paused(); }
    // Shows over the next frames that the player's files of this kind (CSaveNotice::What bits)
    // could not be kept; the scene's own score file is watched by the runner itself.
    void TellNotKept(int what) { saveNotice.Show(what); }
    // What the notice of files not kept shows now (CSaveNotice::What bits, 0 when nothing).
    int NotKeptShowing() const { return saveNotice.Showing(); }
    bool ShowingHelp() const { return pause.ShowingHelp(); }
    // Plays with the score board: the end screen's question and answer, the title's board. Set
    // before Start (which starts sending the runs that wait in its queue).
    void UseBoard(std::unique_ptr<CBoardPlay> play) { board = std::move(play); }
    // A finished game's replay, kept: the board asks about it, sends it or leaves it.
    void BoardGameEnded(const std::string& replay) {
        if (board) board->GameEnded(replay);
    }
    const CBoardPlay* Board() const { return board.get(); }
    // The same, to answer its questions from outside the game (the page's name field).
    CBoardPlay* Board() { return board.get(); }
    // The day ("YYYY-MM-DD") of the day's game being played, "" in any other game.
    const std::string& DailyDay() const { return dailyDay; }
    // The player's records as they stand, and what the game that just ended beat (none when no
    // game just ended): the title's line, the stages open to practice (those reached, and
    // stage 1 always) and the end screen's lines.
    void ShowRecords(const CRecords& records, std::vector<std::string> beaten = {});
    const CRecordsView& RecordsView() const { return recordsView; }
    // The player's settings as they are now: those given, with full screen, mute and the
    // window's size as the player left them (in full screen, the window's as it was last seen
    // windowed: the size it opens at next time).
    CPlayerSettings Settings() const;

private:
    // Carries out the shell keys of a frame; false when the player quit.
    bool HandleShellKeys(const CKitEvents& events);
    // On the title: a practice key starts a practice game at its stage, when open (else says
    // which stage to reach first); the shoulders choose the stage a press starts, B drops it.
    void HandlePractice(const CKitEvents& events);
    // On the title: D, a gamepad's Y or the page's control starts the day's game anew (as after
    // a game's end) with the day's seed. True when it did.
    bool HandleDaily(const CKitEvents& events);
    // Gives the day's game its press on the title, once the title shows: true when it did (the
    // mouse is overridden for this frame).
    bool PressForDaily();
    // The board's part of a frame before the scene runs: its keys, and the left button kept from
    // the scene while it asks something. Returns whether it kept it (the caller gives the mouse
    // back after the frame).
    bool HandleBoard(const CKitEvents& events);
    // After the scene's frame: the board's answers and what the player is to be told.
    void FollowBoard();
    // "Today's game · YYYY-MM-DD" on the play screen's shelf, on a dark ground.
    void DrawDailyLabel();
    // Runs the scene's next frame with what the player or the watched replay does before it,
    // presenting it or not.
    void RunSceneFrame(const CKitEvents& events, bool present);

    CHostKit& kit;
    CFrameObserver observer;
    CPlayerSettings settings;
    CFocusPause pause;
    CSoundIndicator soundIndicator;
    CSaveNotice saveNotice;
    int scoresNotSavedSeen = 0;  // the scene's scoresNotSaved as the notice last took it
    CStoryHint storyHint;
    int helpFont = -1;  // the help card's and the story hint's font
    CRecordsView recordsView;
    int recordsFont = -1;   // the records view's font
    int stagesReached = 1;  // the stages open to practice: 1 to the best stage reached
    std::string scoreFile;
    bool scoresInMemory = false;
    std::unique_ptr<CGameMain> game;
    int frame = 0;
    bool running = false;
    int windowedScale = 0;  // the kit's WindowScale as last seen in a window
    std::unique_ptr<CReplayRecorder> recorder;
    std::function<void(const CGameMain&)> gameEnded;
    bool endTold = false;  // gameEnded has been told of the game on screen
    std::unique_ptr<CReplayRecord> watched;
    bool fastForward = false;
    std::unique_ptr<CBoardPlay> board;
    CBoardView boardView;
    std::string dailyDay;
    bool dailyPressDue = false;  // the day's game waits for its press on the title
};

// Starts the game, runs it until its window is closed and shuts the kit down. Returns 0 after a
// normal run, -1 when the kit cannot start or the game cannot run.
int RunGame(CHostKit& kit, const CFrameObserver& observer = nullptr);
