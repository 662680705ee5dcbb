// The program's entry and frame loop, and the left button's held-frame counter.
#pragma once

#include <cstdint>
#include <functional>

class CKit;
class CGameMain;

// Called after each frame's Update, before the frame is presented (for replays and screenshots).
using CFrameObserver = std::function<void(const CGameMain& game, int frame)>;

// Consecutive frames, up to and including this one, in which the left mouse button has been
// held; 0 while it is up. 1 is a click. Only the frame loop writes it.
extern std::int32_t leftButtonFrames;

// Refreshes leftButtonFrames from the kit's mouse buttons.
void UpdateLeftButton(CKit& kit);

// Gives the kit the built-in settings, starts it and sets up its screen. Returns 0, or -1 when
// the kit cannot start.
int StartKit(CKit& kit);

// Configures and starts the kit, runs the game until its window is closed and shuts the kit
// down. Returns 0 after a normal run, -1 when the kit cannot start.
int RunGame(CKit& kit, const CFrameObserver& observer = nullptr);
