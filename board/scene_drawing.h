// Drawing helpers shared by the play screen and the overlays.
#pragma once

#include "game/game_main.h"

// Draws tile `tile` of a sprite centred at (cx, cy), scaled and turned (radians, clockwise),
// with transparency. A missing sprite or tile draws nothing.
void DrawSpriteTile(const CSprite* sprite, std::int32_t tile, int cx, int cy, double scale, double angle);

// Draws a game object as its fields say: its sprite's tile `frame` at its position (whole
// pixels, toward zero), with its scale and angle.
void DrawObject(const CGameMain::CObject& object);

// board/hud.cpp: the play screen's additions for reading it.
// The stage in play, "ステージ 3/10" over "Stage 3/10", right of the recipe box (stageIndex from
// 0; past the last stage, the last).
void DrawStageLabel(std::int32_t stageIndex, int font);
// "れんしゅう Practice" over the play screen of a practice game.
void DrawPracticeLabel(int font);
// Life as a number beside its gauge.
void DrawLifeNumber(std::int32_t life, int font);
// A tick on the recipe entry centred at (cx, cy): it is collected.
void DrawTick(int cx, int cy);
