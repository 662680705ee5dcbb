// Start-up with the built-in and the player's settings, the frame step, the runner with the
// shell keys and the pause, and the program's loop.
#include "shell/frame_loop.h"

#include <algorithm>
#include <climits>

#include "game/game_main.h"
#include "kit/files.h"
#include "kit/host_kit.h"
#include "shell/asset_catalogue.h"
#include "shell/built_in.h"

namespace {
// The day's game's label: where the practice label stands, on the shelf.
constexpr int kDailyX = 104, kDailyY = 72;
const std::uint32_t kDailyColour = CKit::Colour(255, 220, 80);
}  // namespace

void UpdateLeftButton(CKit& kit) {
    if (kit.MouseButtons() & kMouseLeft) {
        if (leftButtonFrames < INT_MAX) ++leftButtonFrames;
    } else {
        leftButtonFrames = 0;
    }
}

void UseGameArchives(CFileLayer& files) {
    files.SetArchiveLookup(true);
    files.SetArchiveExtension(kArchiveExtension);
    files.SetArchiveKey(kArchiveKey);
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
    UseGameArchives(kit.Files());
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

void RunFrame(CHostKit& kit, CGameMain& game, const CFrameObserver& observer, int frame, const CFrameOverlay& overlay,
              bool present) {
    kit.Clear();
    UpdateLeftButton(kit);
    game.Update();
    if (observer) observer(game, frame);
    if (!present) return;
    if (overlay) overlay();
    kit.Present();
}

CGameRunner::CGameRunner(CHostKit& kit, CFrameObserver observer, const CPlayerSettings& settings)
    : kit(kit), observer(std::move(observer)), settings(settings), pause(settings.pauseOnFocusLoss) {}

CGameRunner::~CGameRunner() { Finish(); }

void CGameRunner::RecordReplays(std::function<std::uint64_t()> seedSource,
                                std::function<void(const CReplayRecord&)> keep) {
    recorder = std::make_unique<CReplayRecorder>(std::move(seedSource), std::move(keep));
}

void CGameRunner::Watch(const CReplayRecord& replay) {
    watched = std::make_unique<CReplayRecord>(replay);
    recorder.reset();
}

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
    // The help's own size of the game's face (loading made it the default).
    helpFont = kit.CreateFont("", kHelpFontSize, 0, kFontAntialias, -1, -1, false);
    recordsFont = kit.CreateFont("", CRecordsView::kFontSize, 0, kFontAntialias, -1, -1, false);
    kit.SetWindowIcon(kIconPath, 0, 0, kIconSize, kIconSize);  // without the picture, no icon
    game->Init();
    if (watched) {
        if (watched->practice) game->StartPractice(watched->start - 1);
        kit.SeedRandom(watched->seed);
    } else if (recorder)
        recorder->BeginRun(kit);
    if (board && !watched) board->Start();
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
    if (watched && watched->frames <= frame && !pause.Paused())
        pause.HoldForGood(kit, "Replay over \x81\x5C click to close");
    // Paused before the first frame (the window opened in the background): the pause dims the
    // game's first picture, not an empty one.
    if (pause.Paused() && frame == 0) RunSceneFrame(events, true);
    if (pause.Paused()) {
        if (watched) kit.OverrideMouse(-1);  // the player's click resumes, or closes the replay
        pause.RunPausedFrame(kit, game->font, helpFont, events.redrawNeeded);
        if (pause.Dismissed()) kit.Close();
        return !pause.Dismissed();
    }
    if (watched && events.fastForwardPressed) fastForward = !fastForward;
    const int ahead = fastForward ? kFastForward - 1 : 0;
    for (int i = 0; i < ahead && frame + 1 < watched->frames; ++i) RunSceneFrame(events, false);
    RunSceneFrame(events, true);
    return true;
}

void CGameRunner::RunSceneFrame(const CKitEvents& events, bool present) {
    const int next = frame + 1;
    if (watched) {
        // The button as the replay had it in the frame before, whatever a click on the pause did.
        leftButtonFrames = watched->ButtonsAt(frame) ? 1 : 0;
        kit.OverrideMouse(watched->ButtonsAt(next));
        if (watched->SkipsBefore(next)) game->SkipStory();
    } else if (events.skipPressed && game->state == Story) {
        game->SkipStory();
        if (recorder) recorder->NoteSkip(next);
    }
    bool mouseKept = !watched && PressForDaily();  // the mouse is overridden for this frame only
    if (!watched && game->state == Title && !mouseKept && !HandleDaily(events)) HandlePractice(events);
    if (!watched && board && HandleBoard(events)) mouseKept = true;
    const int stateBefore = game->state;
    RunFrame(
        kit, *game, observer, ++frame,
        [this] {
            storyHint.Draw(kit, helpFont, game->state == Story && storyPage == 0);
            if (!watched) recordsView.Draw(kit, recordsFont, *game);
            if (!dailyDay.empty() && game->state != Title && !CReplayRecorder::IsEnd(game->state)) DrawDailyLabel();
            if (board) boardView.Draw(kit, recordsFont, *game, *board);
            soundIndicator.Draw(kit, game->font);
            // The score file failed at start (over the title) or at the end of a game.
            if (game->scoresNotSaved != scoresNotSavedSeen) saveNotice.Show(CSaveNotice::kScores);
            scoresNotSavedSeen = game->scoresNotSaved;
            saveNotice.Draw(kit, helpFont);
        },
        present);
    if (mouseKept) kit.OverrideMouse(-1);
    if (recorder) recorder->AfterFrame(frame, stateBefore, *game, kit);
    if (board) FollowBoard();
    if (!CReplayRecorder::IsEnd(game->state)) {
        if (CReplayRecorder::IsEnd(stateBefore)) {
            recordsView.SetBeaten({});  // shown with the last game
            dailyDay.clear();
        }
        endTold = false;
    } else if (!endTold && CReplayRecorder::HasSettled(*game)) {
        endTold = true;
        if (gameEnded) gameEnded(*game);
    }
}

void CGameRunner::DrawDailyLabel() {
    const std::string label = "Today's game \x81\x45 " + dailyDay;
    kit.SetBlend(kBlendAlpha, 176);
    kit.DrawRect(kDailyX - 4, kDailyY - 2, kDailyX + kit.TextWidth(label, recordsFont) + 4,
                 kDailyY + CRecordsView::kFontSize + 3, CKit::Colour(0, 0, 0), true);
    kit.SetBlend(kBlendNone, 0);
    kit.DrawText(kDailyX, kDailyY, label, kDailyColour, recordsFont, 0);
}

void CGameRunner::HandlePractice(const CKitEvents& events) {
    if (events.skipPressed) game->practiceChoice = 0;
    if (events.practiceSteps != 0) {
        // Round the open stages and "none": 0, 1, ..., stagesReached, 0, ...
        const int places = stagesReached + 1;
        game->practiceChoice = ((game->practiceChoice + events.practiceSteps) % places + places) % places;
    }
    const int stage = events.practiceStage;
    if (stage <= 0) return;
    if (stage > stagesReached) {
        recordsView.ShowNotReached(stage);
        return;
    }
    game->practiceChoice = 0;
    game->StartPractice(stage - 1);
    if (recorder) recorder->BeginPractice(kit, frame, stage);
}

void CGameRunner::ShowRecords(const CRecords& records, std::vector<std::string> beaten) {
    recordsView.SetTitleLines(TitleRecordLines(records));
    recordsView.SetBeaten(std::move(beaten));
    stagesReached = std::max(1, records.bestStage);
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
    if (board) now.boardName = board->Name();
    return now;
}

void CGameRunner::Finish() {
    if (running && recorder) recorder->Finish(*game);
    if (running && gameEnded && !endTold && CReplayRecorder::IsEnd(game->state)) gameEnded(*game);
    endTold = true;
    // The kit goes first; the scene is destroyed with the runner and releases no kit handle.
    if (running) kit.Shutdown();
    running = false;
}

int RunGame(CHostKit& kit, const CFrameObserver& observer) {
    CGameRunner runner(kit, observer);
    if (runner.Start() == -1) return -1;
    while (runner.Step()) {}
    runner.Finish();
    return 0;
}
