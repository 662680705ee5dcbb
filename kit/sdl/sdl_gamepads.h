// The SDL kit's gamepads through SDL's game controller API: opened as they are plugged in,
// closed as they are pulled out. Their A (south) button acts as the left mouse button.
#pragma once

#include <SDL.h>

#include <set>
#include <vector>

class CSdlGamepads {
public:
    CSdlGamepads() = default;
    ~CSdlGamepads() { Stop(); }
    CSdlGamepads(const CSdlGamepads&) = delete;
    CSdlGamepads& operator=(const CSdlGamepads&) = delete;

    // Starts the game controller subsystem; the pads already plugged in arrive as added events.
    // False when SDL cannot start it (the game then has no gamepads).
    bool Start();
    // Closes every pad and the subsystem. Safe to call more than once.
    void Stop();
    bool Started() const { return started; }

    // Handles a controller event: a pad added or removed, the A button down or up. Returns +1
    // when the A button went down on a pad where it was up, -1 when the last held A went up
    // (or its pad went away), 0 otherwise.
    int Handle(const SDL_Event& event);
    // Whether an A button is held on any pad.
    bool AHeld() const { return !holdingA.empty(); }
    // Forgets held buttons (the window lost the focus).
    void ForgetHeld() { holdingA.clear(); }

private:
    bool started = false;
    std::vector<SDL_GameController*> pads;
    std::set<SDL_JoystickID> holdingA;  // pads whose A button is down
};
