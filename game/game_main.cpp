// The start of a new game, the per-frame operation and the game-over curtain's step.
#include "game/game_main.h"

#include <cmath>
#include <cstdint>

#include "kit/kit.h"

void CGameMain::Init() {
    score = 0;
    combo = 0;
    stageIndex = 0;
    life = 100;
    state = StageSetup;
    practice = false;
    lastStop = CStopRecord();
    stops = CStopCounts();
    effects.assign(kEffectSlots, CObject());  // every slot free

    messageWindow.inputMode = 2;  // only the scene moves the dialogue on
    messageWindow.PlaceAsDialogue();
    messageWindow.StartEvent(0);

    dishOfStage = {0, 1, 1, 2, 2, 4, 1, 1, 1, 3};
}

void CGameMain::Update() {
    bool advance = true;
    switch (state) {
        case StageSetup:
            StartStage(stageIndex);
            advance = false;
            break;
        case Title:
            StepTitle();
            advance = false;
            break;
        case Story:
            StepStory();
            advance = false;
            break;
        case StartPrompt:
            StepStartPrompt();
            advance = false;
            break;
        case Spinning: advance = StepSpinning(); break;
        case StopPause:
            if (frameCount == 30) {
                state = Spinning;
                frameCount = 0;
            }
            break;
        case StageClear: StepStageClear(); break;
        case GameOver:
            if (StepGameOver()) return;  // restarted: nothing moves or is drawn this frame
            break;
        case AllClear:
            if (StepAllClear()) return;
            break;
        default:
            advance = false;  // not a state: no logic runs
            break;
    }
    if (advance) ++frameCount;

    for (CObject& effect : effects)
        if (effect.active) effect.Animate();

    // The cook's animation counts drawn frames; it wraps after a year of them without going
    // negative. The curtain starts its fall in the frame that draws none of it yet.
    drawCounter = drawCounter == INT32_MAX ? 0 : drawCounter + 1;
    if (state == GameOver && frameCount == 60) {
        curtainBottom = 0.0f;
        curtainSpeed = 8.0f;
    }

    DrawScene();

    if (state == GameOver && frameCount > 60) StepCurtain();

    // The stop flash: one white frame as the stop's countdown reaches 1 (softer or none where
    // the player asked for it).
    if (stopCountdown % 4 == 1 && flashOpacity > 0) {
        const std::uint32_t white = CKit::Colour(255, 255, 255);
        if (flashOpacity >= 255) {
            Kit().DrawRect(0, 0, kScreenWidth, kScreenHeight, white, true);
        } else {
            Kit().SetBlend(kBlendAlpha, flashOpacity);
            Kit().DrawRect(0, 0, kScreenWidth, kScreenHeight, white, true);
            Kit().SetBlend(kBlendNone, 0);
        }
    }
}

void CGameMain::StepCurtain() {
    // The curtain falls faster and faster, bounces off the bottom with a third of its speed and
    // settles with the whole screen black.
    curtainBottom += curtainSpeed;
    curtainSpeed += 1.0f;
    if (curtainBottom >= 480.0f) {
        curtainBottom = 480.0f;
        curtainSpeed = curtainSpeed / -3.0f;
        if (std::fabs(curtainSpeed) <= 1.0f) curtainSpeed = 0.0f;
    }
}
