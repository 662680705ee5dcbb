// Start-up with the built-in settings, the frame step, the runner and the program's loop.
#include "shell/frame_loop.h"

#include <climits>

#include "game/game_main.h"
#include "kit/kit.h"
#include "shell/settings.h"

void UpdateLeftButton(CKit& kit) {
    if (kit.MouseButtons() & kMouseLeft) {
        if (leftButtonFrames < INT_MAX) ++leftButtonFrames;
    } else {
        leftButtonFrames = 0;
    }
}

int StartKit(CKit& kit) {
    UseKit(&kit);
    kit.SetLogFile(false);
    kit.SetWindowed(true);
    kit.SetWindowTitle(kWindowTitle);
    kit.files.SetArchiveLookup(true);
    kit.files.SetArchiveExtension(kArchiveExtension);
    kit.files.SetArchiveKey(kArchiveKey);
    if (kit.Start() == -1) return -1;

    kit.SetScreenMode(kRequestedWidth, kRequestedHeight, kRequestedBits, kRequestedHz);  // refused; harmless
    kit.SetDrawTarget(kBackBuffer);
    kit.SetClearColour(128, 128, 128);
    kit.SetTransparentColour(0, 255, 0);
    return 0;
}

void RunFrame(CKit& kit, CGameMain& game, const CFrameObserver& observer, int frame) {
    kit.Clear();
    UpdateLeftButton(kit);
    game.Update();
    if (observer) observer(game, frame);
    kit.Present();
}

CGameRunner::CGameRunner(CKit& kit, CFrameObserver observer) : kit(kit), observer(std::move(observer)) {}

CGameRunner::~CGameRunner() { Finish(); }

int CGameRunner::Start() {
    if (StartKit(kit) == -1) return -1;
    ResetSceneVariables();
    game = std::make_unique<CGameMain>();
    if (!game->Load()) {
        // The player has been told why; running a scene without its tables would be no game.
        kit.Shutdown();
        return -1;
    }
    game->Init();
    running = true;
    return 0;
}

bool CGameRunner::Step() {
    if (!running || kit.ProcessMessages() != 0) return false;
    RunFrame(kit, *game, observer, ++frame);
    return true;
}

void CGameRunner::Finish() {
    // The kit goes first; the scene is destroyed with the runner and releases no kit handle.
    if (running) kit.Shutdown();
    running = false;
}

int RunGame(CKit& kit, const CFrameObserver& observer) {
    CGameRunner runner(kit, observer);
    if (runner.Start() == -1) return -1;
    while (runner.Step()) {
    }
    runner.Finish();
    return 0;
}
