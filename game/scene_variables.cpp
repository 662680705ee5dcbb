// The scene code's file-scope variables and the one place that sets them back to their start.
#include "game/game_main.h"
#include "game/left_button.h"

thread_local std::int32_t leftButtonFrames = 0;
thread_local std::int32_t stopCountdown = -1;
thread_local std::int32_t storyPage = 0;
thread_local std::int32_t drawCounter = 0;
thread_local float curtainBottom = 0.0f;
thread_local float curtainSpeed = 8.0f;

void ResetSceneVariables() {
    leftButtonFrames = 0;
    stopCountdown = -1;
    storyPage = 0;
    drawCounter = 0;
    curtainBottom = 0.0f;
    curtainSpeed = 8.0f;
}
