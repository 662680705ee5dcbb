// Loading of the scene's assets at start-up.
#include "game/game_main.h"

void CGameMain::Load() {}
