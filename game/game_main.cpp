// The scene's file-scope variables, the start of a new game and the per-frame operation.
#include "game/game_main.h"

#include "kit/kit.h"

std::int32_t stopCountdown = -1;
std::int32_t storyPage = 0;
std::int32_t drawCounter = 0;
float curtainBottom = 0.0f;
float curtainSpeed = 8.0f;

void CGameMain::Init() {
    score = 0;
    combo = 0;
    stageIndex = 0;
    life = 100;
    state = StageSetup;
    effects.assign(kEffectSlots, CObject());
    for (CObject& effect : effects) effect.active = false;

    messageWindow.inputMode = 2;  // only the scene moves the dialogue on
    messageWindow.messageBox.x = 100;
    messageWindow.messageBox.y = 280;
    messageWindow.messageBox.width = 420;
    messageWindow.messageBox.height = 110;
    messageWindow.messageBox.fillColour = CKit::Colour(0, 0, 0);
    messageWindow.messageBox.fillAlpha = 100;
    messageWindow.StartEvent(0);

    const std::int32_t dishes[10] = {0, 1, 1, 2, 2, 4, 1, 1, 1, 3};
    for (int i = 0; i < 10; ++i) dishOfStage[i] = dishes[i];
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
        case Spinning:
            advance = StepSpinning();
            break;
        case StopPause:
            if (frameCount == 30) {
                state = Spinning;
                frameCount = 0;
            }
            break;
        case StageClear:
            StepStageClear();
            break;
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

    DrawScene();

    // The stop flash: one white frame as the stop's countdown reaches 1.
    if (stopCountdown % 4 == 1) Kit().DrawRect(0, 0, kScreenWidth, kScreenHeight, CKit::Colour(255, 255, 255), true);
}
