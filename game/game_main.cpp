// The scene's file-scope variables and its per-game and per-frame operations.
#include "game/game_main.h"

std::int32_t stopCountdown = -1;
std::int32_t storyPage = 0;
std::int32_t drawCounter = 0;
float curtainBottom = 0.0f;
float curtainSpeed = 8.0f;

void CGameMain::Init() {}

void CGameMain::Update() {}
