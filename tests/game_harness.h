// A scene on the recording kit for frame-by-frame tests of the game's rules.
#pragma once

#include <memory>

#include "game/game_main.h"
#include "kit/recording_kit.h"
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
        leftButtonFrames = 0;
        stopCountdown = -1;
        storyPage = 0;
        drawCounter = 0;
        for (int i = 0; i < 10; ++i) game.stages.push_back(MakeStage({1, 2}, {0, 1, 2, 3, 4, 5, 1, 2}));
        AddEvents(game.messageWindow, 21, 2);
        // Every picture gets a handle of its own, so the draw list shows which one was drawn.
        const std::string picture = std::string(TORNELLE_SOURCE_DIR) + "/tests/fixtures/images/pair.png";
        for (CSprite& sprite : spriteStore) {
            for (int tile = 0; tile < 5; ++tile) sprite.handles[tile] = kit.LoadImage(picture);
            game.sprites.push_back(&sprite);
        }
        for (std::int32_t* image : {&game.imgGoCooking, &game.imgMiss, &game.imgBad, &game.imgGreat,
                                    &game.imgNiceCooking, &game.imgStart, &game.imgTrashCan, &game.imgScore,
                                    &game.imgGameOver, &game.imgCong, &game.imgBackground, &game.imgHighScore,
                                    &game.imgTitle, &game.imgDish[0], &game.imgDish[1], &game.imgDish[2],
                                    &game.imgDish[3], &game.imgDish[4]})
            *image = kit.LoadImage(picture);
        game.font = kit.CreateFont("", 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
        game.messageWindow.textFont = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
        game.highScores = {50000, 40000, 20000, 5000, 1000};
        game.scoreWindow.Load("", 100, 100);
        game.scoreWindow.messageBox.x = 50;
        game.scoreWindow.messageBox.y = 250;
        game.scoreWindow.messageBox.width = 150;
        game.scoreWindow.messageBox.height = 200;
        // The recording kit only checks that a sound file exists.
        const std::string anyFile = std::string(TORNELLE_SOURCE_DIR) + "/tests/fixtures/images/key.png";
        for (std::int32_t* sound : {&game.seCorrect, &game.seWrong, &game.seDishShown, &game.sePi, &game.seCooked,
                                    &game.seTick})
            *sound = kit.LoadSound(anyFile, 3);
        game.Init();
    }
    ~CGameHarness() { UseKit(nullptr); }

    // Runs one frame as the frame loop does, with the left button down in it when press is set.
    void Frame(bool press = false) {
        if (press) kit.PressMouseAt(kit.Frame());
        kit.Clear();
        UpdateLeftButton(kit);
        game.Update();
        kit.Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Puts the scene in the Spinning state with the cursor about to stop on square s this frame.
    void StopOn(std::int32_t s) {
        game.state = Spinning;
        game.frameCount = 1;  // odd: the cursor does not step
        game.cursor = s;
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
    CSprite spriteStore[8];
    CGameMain game;

    // Sprites here are the harness's own, not the scene's to free.
    struct CReleaseSprites {
        CGameMain& game;
        ~CReleaseSprites() { game.sprites.clear(); }
    } releaseSprites{game};
};

}  // namespace test
