// Gamepad hot-plug and the A button's state, from SDL's controller events.
#include "kit/sdl/sdl_gamepads.h"

#include <algorithm>
#include <cstdio>

// Merges the A buttons of the open pads into one press and release. Handle opens pads only after
// Start has succeeded, then keeps the open pads and the set of holders current. Stop empties both,
// closing the pads before the subsystem quits.
bool CSdlGamepads::Start() {
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "tornelle: no gamepads (%s)\n", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

void CSdlGamepads::Stop() {
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
    holdingA.clear();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

int CSdlGamepads::Handle(const SDL_Event& event) {
    // Only a change between none held and some held is reported: with two pads holding A, the
    // first release returns 0, the second -1.
    const bool wasHeld = AHeld();
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index; in the removed and button events it is an instance id.
            if (started && SDL_IsGameController(event.cdevice.which))
                if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads.push_back(pad);
            return 0;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = event.cdevice.which;
            auto gone = std::find_if(pads.begin(), pads.end(), [id](SDL_GameController* pad) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
            });
            if (gone != pads.end()) {
                SDL_GameControllerClose(*gone);
                pads.erase(gone);
            }
            // A pad pulled out with A down must not stay a holder, or AHeld would remain true.
            holdingA.erase(id);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) holdingA.insert(event.cbutton.which);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) holdingA.erase(event.cbutton.which);
            break;
        default: return 0;
    }
    if (!wasHeld && AHeld()) return 1;
    if (wasHeld && !AHeld()) return -1;
    return 0;
}
