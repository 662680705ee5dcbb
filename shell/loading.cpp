// Loading at start-up: the dialogue scripts, the font, the stage table, the high scores, the
// pictures, the sounds and the music, which starts at once.
#include <cstdio>
#include <string>
#include <vector>

#include "content/stage_table.h"
#include "content/text_faults.h"
#include "content/text_file.h"
#include "game/game_main.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "shell/asset_catalogue.h"
#include "shell/game_font.h"
#include "shell/start_messages.h"

namespace {
// Tells the player, on standard error, which asset could not be loaded and why; the game goes
// on without it, the picture invisible or the sound silent.
void ReportLoadFailure(const CAsset& asset, LoadFailure failure) {
    const bool picture = asset.kind == AssetKind::Sprite || asset.kind == AssetKind::Image;
    std::fprintf(stderr, "tornelle: cannot load %s: %s; the game goes on without this %s\n", asset.path,
                 LoadFailureText(failure), picture ? "picture" : (asset.kind == AssetKind::Music ? "music" : "sound"));
}

// Loads one asset of the catalogue into the scene, reporting a failure.
void LoadAsset(CGameMain& game, const CAsset& asset) {
    CKit& kit = Kit();
    std::int32_t handle = -1;
    switch (asset.kind) {
        case AssetKind::Sprite: {
            auto& sprite = game.sprites[static_cast<std::size_t>(asset.sprite)];
            sprite = std::make_unique<CSprite>();
            if (asset.tiles == 0)
                handle = sprite->handles[0] = kit.LoadImage(asset.path);
            else
                handle = kit.LoadTiledImage(asset.path, asset.tiles, asset.tiles, 1, kTileSize, kTileSize,
                                            sprite->handles.data());
            break;
        }
        case AssetKind::Image: handle = asset.handle(game) = kit.LoadImage(asset.path); break;
        case AssetKind::Sound:
        case AssetKind::Music:
            handle = asset.handle(game) = kit.LoadSound(asset.path, asset.buffers);
            if (asset.volume != 255) kit.SetSoundVolume(asset.volume, handle);
            if (asset.kind == AssetKind::Music) kit.PlaySound(handle, kPlayLoop, true);
            break;
    }
    if (handle == -1) ReportLoadFailure(asset, kit.LastLoadFailure());
}

// Every row of every message of a script, run together: the characters the window will draw.
std::string ScriptText(const CMessageWindow& window) {
    std::string text;
    for (const CEvent& event : window.events)
        for (const CMessageData& message : event.messages)
            for (const std::string& row : message.rows) text += row;
    return text;
}

// Warns on standard error about a script that the dialogue cannot show as written: line ends
// other than CR LF, text that is not Shift-JIS, fewer events than the game starts. The game goes
// on with what it could read.
void WarnAboutScript(const CMessageWindow& window) {
    std::vector<std::uint8_t> bytes;
    if (TextFileSizeProblem(kScriptPath).empty() && Kit().Files().ReadAll(kScriptPath, bytes)) {
        const CLineEndSurvey lineEnds = SurveyLineEnds(bytes);
        if (lineEnds.Faulty())
            std::fprintf(stderr, "tornelle: warning: %s: %s, so its lines run together\n", kScriptPath,
                         LineEndFault(lineEnds, "script").c_str());
        const CEncodingFault encoding = FindEncodingFault(bytes);
        if (encoding.kind != CEncodingFault::None)
            std::fprintf(stderr, "tornelle: warning: %s: %s; the dialogue shows it garbled\n", kScriptPath,
                         EncodingFaultText(encoding).c_str());
    }
    if (window.events.size() < static_cast<std::size_t>(kScriptEvents))
        std::fprintf(stderr, "tornelle: warning: %s: %zu events, the game shows %d; the others stay empty\n",
                     kScriptPath, window.events.size(), kScriptEvents);
}

}  // namespace

void CGameMain::LoadStages() { LoadStages(kStageTablePath); }

void CGameMain::LoadStages(const std::string& path) { ReadStageTable(path, stages, stageLines); }

void CGameMain::LoadScoreWindow() {
    scoreWindow.Load("", 100, 100);
    scoreWindow.messageBox.x = 50;
    scoreWindow.messageBox.y = 250;
    scoreWindow.messageBox.width = 150;
    scoreWindow.messageBox.height = 200;
}

bool CGameMain::Load() {
    messageWindow.Load(kScriptPath, kScreenWidth, kScreenHeight);
    LoadScoreWindow();

    // The script's warnings come once the font has loaded: without content at all, the font's
    // failure (which names where content was looked for) is what the player must read first.
    std::string why;
    font = LoadGameFont(&why);
    if (font == -1) {
        TellPlayer(FontFailureMessage(kFontPath, why));
        return false;
    }
    WarnAboutScript(messageWindow);
    // A font file cut short still registers, with its glyphs' outlines gone: every digit would
    // be invisible. It is a font that failed to load.
    if (!GameFontCanDraw(font, ScriptText(messageWindow))) {
        TellPlayer(FontFailureMessage(kFontPath, "it cannot draw the game's text (cut short or damaged?)"));
        return false;
    }

    std::string problem = TextFileSizeProblem(kStageTablePath);
    if (problem.empty()) {
        LoadStages();
        // The file is read again for its line ends only when the table fails: they are the
        // likely cause to name.
        if (!StageTableFaults(stages, stageLines).empty())
            problem = CheckStageTable(stages, stageLines, kStageTablePath, FileLineEnds(kStageTablePath));
    }
    if (!problem.empty()) {
        TellPlayer(StageTableFailureMessage(problem));
        return false;
    }

    // A score file that can be neither read nor made (a full disk, a folder that cannot be
    // written) does not stop the game: it plays with the built-in table in memory, as a later
    // start on the same disk, which finds the file but cannot write it, does.
    if (!ReadScoreFile()) UseBuiltInScores(ScoreFileNotMadeReason(scoreFile, scoreFileError));

    sprites.resize(static_cast<std::size_t>(kSpriteSlots));
    for (const CAsset& asset : AssetCatalogue()) LoadAsset(*this, asset);
    return true;
}
