// The frame loop: one frame step shared by the program, the tests, the benchmarks and the
// tools, and a runner that drives it one frame per call (the program's loop, or a platform that
// calls the program once per frame and may not be blocked).
#pragma once

#include <functional>
#include <memory>

#include "game/left_button.h"

class CKit;
class CGameMain;

// Called after each frame's Update, before the frame is presented (for replays and screenshots).
using CFrameObserver = std::function<void(const CGameMain& game, int frame)>;

// Refreshes leftButtonFrames from the kit's mouse buttons.
void UpdateLeftButton(CKit& kit);

// Gives the kit the built-in settings, starts it and sets up its screen. Returns 0, or -1 when
// the kit cannot start.
int StartKit(CKit& kit);

// One frame: clears the back buffer, refreshes leftButtonFrames, runs the scene's Update, calls
// the observer (with frame, counted from 1) and presents the frame.
void RunFrame(CKit& kit, CGameMain& game, const CFrameObserver& observer = nullptr, int frame = 0);

// The game from start-up to shutdown, one frame per Step.
class CGameRunner {
public:
    explicit CGameRunner(CKit& kit, CFrameObserver observer = nullptr);
    // Shuts the kit down if Finish has not, then destroys the scene.
    ~CGameRunner();
    CGameRunner(const CGameRunner&) = delete;
    CGameRunner& operator=(const CGameRunner&) = delete;

    // Starts the kit, makes and loads the scene and starts a new game. Returns 0, or -1 when the
    // kit cannot start or the game cannot run (the player has been told; the kit is shut down).
    int Start();
    // Runs one frame while the window is open. Returns false, running nothing, once it is closed
    // (or before Start succeeded).
    bool Step();
    // Shuts the kit down; the scene stays until the runner goes, as it must outlive the kit.
    void Finish();

    // The scene, null before Start.
    CGameMain* Game() const { return game.get(); }
    // Frames run so far.
    int Frames() const { return frame; }

private:
    CKit& kit;
    CFrameObserver observer;
    std::unique_ptr<CGameMain> game;
    int frame = 0;
    bool running = false;
};

// Starts the game, runs it until its window is closed and shuts the kit down. Returns 0 after a
// normal run, -1 when the kit cannot start or the game cannot run.
int RunGame(CKit& kit, const CFrameObserver& observer = nullptr);
