// Loading at start-up: the dialogue scripts, the font, the stage table, the high scores, the
// pictures, the sounds and the music, which starts at once.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "content/stage_table.h"
#include "content/text_file.h"
#include "game/game_main.h"
#include "kit/kit.h"
#include "shell/asset_catalogue.h"
#include "shell/start_messages.h"

namespace {
// The face the game's numbers are drawn in: "メイリオ" in Shift-JIS.
const std::string kFaceName = "\x83\x81\x83\x43\x83\x8A\x83\x49";

// The largest font file loading reads, in bytes (the shipped one is about 4 MiB).
constexpr std::int64_t kMaxFontFileBytes = std::int64_t{32} << 20;
// What the numbers' font must draw besides the script's text.
const std::string kDigits = "-0123456789";

// Reads a whole file through the kit's file layer. Returns "", or why it could not: missing,
// empty, over limit bytes or unreadable.
std::string ReadThroughKit(const char* path, std::vector<char>& bytes, std::int64_t limit) {
    CFileLayer& files = Kit().files;
    const std::int64_t size = files.Size(path);
    if (size < 0) return "it is missing";
    if (size == 0) return "it is empty";
    if (size > limit || size > INT_MAX) return "it is larger than " + std::to_string(limit >> 20) + " MiB";
    const int handle = files.Open(path);
    if (handle == 0) return "it cannot be read";
    bytes.resize(static_cast<std::size_t>(size));
    const std::int64_t read = files.Read(bytes.data(), size, handle);
    files.Close(handle);
    return read == size ? "" : "it cannot be read";
}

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
                                            sprite->handles);
            break;
        }
        case AssetKind::Image:
            handle = asset.handle(game) = kit.LoadImage(asset.path);
            break;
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

}  // namespace

void CGameMain::LoadStages() { LoadStages(kStageTablePath); }

void CGameMain::LoadStages(const std::string& path) { ReadStageTable(path, stages, stageLines); }

bool CGameMain::Load() {
    CKit& kit = Kit();
    messageWindow.Load(kScriptPath, kScreenWidth, kScreenHeight);
    scoreWindow.Load("", 100, 100);
    scoreWindow.messageBox.x = 50;
    scoreWindow.messageBox.y = 250;
    scoreWindow.messageBox.width = 150;
    scoreWindow.messageBox.height = 200;

    // The font file is registered for this process; the font then asks for its face by name.
    std::vector<char> fontBytes;
    std::string why = ReadThroughKit(kFontPath, fontBytes, kMaxFontFileBytes);
    if (why.empty() && kit.RegisterFontMemory(fontBytes.data(), fontBytes.size()) == 0) why = "it is not a font file";
    if (!why.empty()) {
        TellPlayer(FontFailureMessage(kFontPath, why));
        return false;
    }
    font = kit.CreateFont(kFaceName, 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
    kit.SetDefaultFontFace(kFaceName);
    // A font file cut short still registers, with its glyphs' outlines gone: every digit would
    // be invisible. It is a font that failed to load.
    if (!kit.FontCanDraw(font, kDigits + ScriptText(messageWindow))) {
        TellPlayer(FontFailureMessage(kFontPath, "it cannot draw the game's text (cut short or damaged?)"));
        return false;
    }

    std::string problem = TextFileSizeProblem(kStageTablePath);
    if (problem.empty()) {
        LoadStages();
        problem = CheckStageTable(stages, stageLines);
    }
    if (!problem.empty()) {
        TellPlayer(StageTableFailureMessage(problem));
        return false;
    }

    if (!ReadScoreFile()) {
        TellPlayer(ScoreFileFailureMessage(scoreFile));
        return false;
    }

    sprites.resize(static_cast<std::size_t>(kSpriteSlots));
    for (const CAsset& asset : AssetCatalogue()) LoadAsset(*this, asset);
    return true;
}
