// Start-up with the built-in settings, the frame loop and shutdown.
#include "shell/frame_loop.h"

#include <climits>

#include "game/game_main.h"
#include "kit/kit.h"
#include "shell/settings.h"

std::int32_t leftButtonFrames = 0;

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

int RunGame(CKit& kit, const CFrameObserver& observer) {
    if (StartKit(kit) == -1) return -1;
    CGameMain game;
    if (!game.Load()) {
        // The player has been told why; running a scene without its tables would be no game.
        kit.Shutdown();
        return -1;
    }
    game.Init();
    for (int frame = 1; kit.ProcessMessages() == 0; ++frame) {
        kit.Clear();
        UpdateLeftButton(kit);
        game.Update();
        if (observer) observer(game, frame);
        kit.Present();
    }
    // The kit goes first; the scene is destroyed on return and releases no kit handle itself.
    kit.Shutdown();
    return 0;
}
