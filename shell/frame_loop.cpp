// Start-up with the built-in and the player's settings, the frame step, the runner with the
// shell keys and the pause, and the program's loop.
#include "shell/frame_loop.h"

#include <climits>

#include "game/game_main.h"
#include "kit/files.h"
#include "kit/host_kit.h"
#include "shell/asset_catalogue.h"
#include "shell/settings.h"

void UpdateLeftButton(CKit& kit) {
    if (kit.MouseButtons() & kMouseLeft) {
        if (leftButtonFrames < INT_MAX) ++leftButtonFrames;
    } else {
        leftButtonFrames = 0;
    }
}

int StartKit(CHostKit& kit, const CPlayerSettings& settings) {
    UseKit(&kit);
    kit.SetLogFile(false);
    kit.SetWindowed(!settings.fullScreen);
    kit.SetWindowScale(settings.scale);
    kit.SetPictureScaling(settings.scaling);
    kit.SetMuted(settings.muted);
    kit.SetVolumes(settings.music, settings.effects);
    kit.SetWindowTitle(kWindowTitle);
    kit.Files().SetArchiveLookup(true);
    kit.Files().SetArchiveExtension(kArchiveExtension);
    kit.Files().SetArchiveKey(kArchiveKey);
    kit.SetClearColour(128, 128, 128);
    kit.SetTransparentColour(0, 255, 0);
    // The pictures and sounds decode on a second thread while the window opens.
    std::vector<std::string> pictures, sounds, music;
    for (const CAsset& asset : AssetCatalogue()) {
        (asset.kind == AssetKind::Sprite || asset.kind == AssetKind::Image ? pictures : sounds).push_back(asset.path);
        if (asset.kind == AssetKind::Music) music.push_back(asset.path);
    }
    kit.SetMusicPaths(music);
    kit.PrefetchAssets(pictures, sounds);
    if (kit.Start() == -1) return -1;

    kit.SetScreenMode(kRequestedWidth, kRequestedHeight, kRequestedBits, kRequestedHz);  // refused; harmless
    kit.SetDrawTarget(kBackBuffer);
    return 0;
}

void RunFrame(CHostKit& kit, CGameMain& game, const CFrameObserver& observer, int frame, const CFrameOverlay& overlay) {
    kit.Clear();
    UpdateLeftButton(kit);
    game.Update();
    if (observer) observer(game, frame);
    if (overlay) overlay();
    kit.Present();
}

CGameRunner::CGameRunner(CHostKit& kit, CFrameObserver observer, const CPlayerSettings& settings)
    : kit(kit), observer(std::move(observer)), settings(settings), pause(settings.pauseOnFocusLoss) {}

CGameRunner::~CGameRunner() { Finish(); }

int CGameRunner::Start() {
    if (StartKit(kit, settings) == -1) return -1;
    ResetSceneVariables();
    game = std::make_unique<CGameMain>();
    if (!scoreFile.empty()) game->scoreFile = scoreFile;
    if (scoresInMemory) game->scoreFile.clear();
    if (!game->Load()) {
        // The player has been told why; running a scene without its tables would be no game.
        kit.Shutdown();
        return -1;
    }
    game->flashOpacity = FlashOpacity(settings.flash);
    kit.SetWindowIcon(kIconPath, 0, 0, kIconSize, kIconSize);  // without the picture, no icon
    game->Init();
    running = true;
    windowedScale = kit.WindowScale();  // in full screen, the size the window is to have
    return 0;
}

bool CGameRunner::Step() {
    if (!running || kit.ProcessMessages() != 0) return false;
    const CKitEvents events = kit.ReadEvents();
    // Noted before the keys switch to full screen: there the window has the screen's size.
    if (kit.IsWindowed()) windowedScale = kit.WindowScale();
    if (!HandleShellKeys(events)) return false;
    pause.Notice(events, kit);
    if (pause.Paused()) {
        pause.RunPausedFrame(kit, game->font, events.redrawNeeded);
        return true;
    }
    if (events.skipPressed && game->state == Story) game->SkipStory();
    RunFrame(kit, *game, observer, ++frame, [this] { soundIndicator.Draw(kit, game->font); });
    return true;
}

bool CGameRunner::HandleShellKeys(const CKitEvents& events) {
    if (events.quitPressed) {
        kit.Close();  // as closing the window does
        return false;
    }
    if (events.mutePressed) kit.SetMuted(!kit.Muted());
    if (events.musicSteps != 0 || events.effectsSteps != 0)
        kit.SetVolumes(kit.MusicVolume() + events.musicSteps, kit.EffectsVolume() + events.effectsSteps);
    // A volume key at the end of its range changes nothing but still shows where it stands.
    if (events.mutePressed || events.musicSteps != 0 || events.effectsSteps != 0) soundIndicator.Show();
    if (events.fullScreenPressed)
        kit.SetWindowed(!kit.IsWindowed());
    else if (events.leaveFullScreenPressed && !kit.IsWindowed())
        kit.SetWindowed(true);
    return true;
}

CPlayerSettings CGameRunner::Settings() const {
    CPlayerSettings now = settings;
    now.fullScreen = !kit.IsWindowed();
    now.muted = kit.Muted();
    now.music = kit.MusicVolume();
    now.effects = kit.EffectsVolume();
    now.scale = kit.IsWindowed() || windowedScale < 1 ? kit.WindowScale() : windowedScale;
    return now;
}

void CGameRunner::Finish() {
    // The kit goes first; the scene is destroyed with the runner and releases no kit handle.
    if (running) kit.Shutdown();
    running = false;
}

int RunGame(CHostKit& kit, const CFrameObserver& observer) {
    CGameRunner runner(kit, observer);
    if (runner.Start() == -1) return -1;
    while (runner.Step()) {
    }
    runner.Finish();
    return 0;
}
