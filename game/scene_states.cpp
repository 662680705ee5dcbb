// The scene's states other than Spinning: title, story pages, start prompt, the cooked dish,
// game over and all clear, with the entry of a won game's score; the start of a practice game.
#include <algorithm>

#include "game/game_main.h"
#include "game/left_button.h"
#include "kit/kit.h"

namespace {
bool NewPress() { return leftButtonFrames == 1; }
}  // namespace

void CGameMain::StepTitle() {
    if (!NewPress()) return;
    if (practiceChoice > 0) {
        const std::int32_t stage = practiceChoice - 1;
        practiceChoice = 0;
        StartPractice(stage);
        return;
    }
    state = Story;
}

void CGameMain::StepStory() {
    // frameCount holds the page in its multiples of 240: a press moves it to the next multiple,
    // and the frame after that shows the page.
    if (frameCount > 0 && frameCount % kStoryPageFrames == 0) {
        ++storyPage;
        messageWindow.StartEvent(storyPage);
        ++frameCount;
    }
    if (NewPress()) frameCount = frameCount - frameCount % kStoryPageFrames + kStoryPageFrames;
    if (frameCount == kStoryPages * kStoryPageFrames) SkipStory();
}

void CGameMain::SkipStory() {
    if (state != Story) return;
    frameCount = kStoryPages * kStoryPageFrames;
    messageWindow.ShowBlank();
    storyPage = 0;
    state = StartPrompt;
}

void CGameMain::StartPractice(std::int32_t stage) {
    Init();
    practice = true;
    stageIndex = std::clamp(stage, 0, kStages - 1);
    storyPage = 0;
    messageWindow.ShowBlank();  // as after the story: the stage's message comes at its start
    StartStage(stageIndex);
}

void CGameMain::StepStartPrompt() {
    if (!NewPress()) return;
    messageWindow.StartEvent(kFirstStageEvent + stageIndex);
    state = Spinning;
    // 0 to kRingSquares, both included: kRingSquares stands at square 0 until the first step.
    cursor = Kit().Random(kRingSquares);
    frameCount = 0;
}

void CGameMain::StepStageClear() {
    if (frameCount == 30) Kit().PlaySound(seDishShown, kPlayBack, true);
    if (frameCount == 120) {
        ++stageIndex;
        state = StageSetup;
        if (stageIndex == kStages) {
            state = AllClear;
            frameCount = 0;
        }
    }
}

bool CGameMain::StepGameOver() {
    if (frameCount == 1) {
        // The ring's pictures jump up and sideways, then fall off the screen.
        for (CObject& object : ring) {
            const std::int32_t r1 = Kit().Random(10);
            const std::int32_t r2 = Kit().Random(6);
            object.Reset(object.x, object.y, 6.0f, Fall);
            object.vx = static_cast<float>(r1 * 0.6 - 3.0);
            object.vy = static_cast<float>(r2 - 6);
        }
    }
    for (CObject& object : ring) object.Animate();
    if (frameCount > kGameOverPressFrames && NewPress()) {
        Init();
        return true;
    }
    return false;
}

bool CGameMain::StepAllClear() {
    if (frameCount == 1) {
        if (!practice) EnterScore();  // a practice game is no game of the table
        return false;
    }
    if (frameCount > kAllClearPressFrames && NewPress()) {
        Init();
        return true;
    }
    return false;
}
