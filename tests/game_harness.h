// A scene on the recording kit for frame-by-frame tests of the game's rules.
#pragma once

#include <algorithm>
#include <memory>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/asset_catalogue.h"
#include "shell/frame_loop.h"

namespace test {

// A stage whose recipe is the given kinds and whose ring holds the given kinds, padded with
// cooking spots (0) to 28 squares.
inline CGameMain::CStage MakeStage(std::vector<std::int32_t> recipe, std::vector<std::int32_t> squares) {
    CGameMain::CStage stage;
    stage.recipe = recipe;
    stage.collected.assign(recipe.size(), false);
    squares.resize(28, 0);
    for (std::int32_t kind : squares) stage.panels.push_back({kind, false});
    return stage;
}

// One message per event, with a single row naming the event.
inline void AddEvents(CMessageWindow& window, int count, int messagesEach = 1) {
    for (int e = 0; e < count; ++e) {
        CEvent event;
        event.number = e;
        for (int m = 0; m < messagesEach; ++m) {
            CMessageData message;
            message.rows.push_back("event " + std::to_string(e) + " message " + std::to_string(m));
            message.box = &window.messageBox;
            event.messages.push_back(std::move(message));
        }
        window.events.push_back(std::move(event));
    }
}

class CGameHarness {
public:
    CGameHarness() {
        UseKit(&kit);
        kit.Start();
        kit.SeedRandom(7);
        ResetSceneVariables();
        for (int i = 0; i < 10; ++i) game.stages.push_back(MakeStage({1, 2}, {0, 1, 2, 3, 4, 5, 1, 2}));
        AddEvents(game.messageWindow, 21, 2);
        // Every picture of the catalogue gets a handle of its own (one per tile), so the draw list
        // shows which one was drawn; the recording kit only checks that a sound file exists.
        const std::string picture = std::string(TORNELLE_SOURCE_DIR) + "/tests/fixtures/images/pair.png";
        const std::string anyFile = std::string(TORNELLE_SOURCE_DIR) + "/tests/fixtures/images/key.png";
        game.sprites.resize(kSpriteSlots);
        for (const CAsset& asset : AssetCatalogue()) {
            if (asset.kind == AssetKind::Sprite) {
                auto& sprite = game.sprites[static_cast<std::size_t>(asset.sprite)];
                sprite = std::make_unique<CSprite>();
                for (int tile = 0; tile < std::max(asset.tiles, 1); ++tile)
                    sprite->handles[tile] = kit.LoadImage(picture);
            } else {
                asset.handle(game) =
                    asset.kind == AssetKind::Image ? kit.LoadImage(picture) : kit.LoadSound(anyFile, 3);
            }
        }
        game.font = kit.CreateFont("", 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
        game.messageWindow.textFont = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
        game.highScores = {50000, 40000, 20000, 5000, 1000};
        game.LoadScoreWindow();
        game.Init();
    }
    ~CGameHarness() { UseKit(nullptr); }

    // Runs one frame as the frame loop does, with the left button down in it when press is set.
    void Frame(bool press = false) {
        if (press) kit.PressMouseAt(kit.Frame());
        RunFrame(kit, game);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Puts the scene in the Spinning state with the cursor on square `cursor`, the next frame
    // running with this frameCount (the cursor steps in frames with an even one).
    void Spin(std::int32_t frameCount, std::int32_t cursor) {
        game.state = Spinning;
        game.frameCount = frameCount;
        game.cursor = cursor;
    }
    // Puts the scene in the Spinning state with the cursor about to stop on square s this frame.
    void StopOn(std::int32_t s) {
        Spin(1, s);  // odd: the cursor does not step
        stopCountdown = 0;
        Frame();
    }
    // The number of play calls for a sound handle.
    int Plays(std::int32_t handle) const {
        int n = 0;
        for (const CSoundCall& call : kit.sounds) n += call.kind == CSoundCall::Kind::Play && call.handle == handle;
        return n;
    }

    CRecordingKit kit;
    CGameMain game;
};

}  // namespace test
