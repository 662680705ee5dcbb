// Drawing helpers shared by the play screen and the overlays.
#pragma once

#include "game/game_main.h"

// Draws tile `tile` of a sprite centred at (cx, cy), scaled and turned (radians, clockwise),
// with transparency. A missing sprite or tile draws nothing.
void DrawSpriteTile(const CSprite* sprite, std::int32_t tile, int cx, int cy, double scale, double angle);

// Draws a game object as its fields say: its sprite's tile `frame` at its position (whole
// pixels, toward zero), with its scale and angle.
void DrawObject(const CGameMain::CObject& object);
