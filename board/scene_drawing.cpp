// The scene's drawing: the play screen, then the current state's overlay.
#include "game/game_main.h"

void CGameMain::DrawScene() {}
