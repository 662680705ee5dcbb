// What the windowing system itself says of the game's window, past SDL's idea of it: on X11, SDL
// takes a full-screen window to have the screen's size as soon as it asks the window manager
// for it, whether or not a window manager runs, answers in time or ever does it.
#pragma once

#include <SDL.h>

// The window's size as the windowing system has it now, in pixels. False where it cannot be
// asked (systems other than X11, or the request failed): SDL's own size then stands.
bool SystemWindowSize(SDL_Window* window, int* width, int* height);

// Who makes the game's window full screen.
enum class CFullScreenBy {
    System,  // the window manager (or the system itself) does, when SDL asks
    Kit,     // nothing would, and nothing stops the window covering the display itself: no
             // window manager runs
    Nobody,  // a window manager runs that does not make windows full screen (and would frame a
             // window covering the display)
};
// On X11 a window manager announces full screen on the root window (EWMH's
// _NET_SUPPORTING_WM_CHECK and _NET_SUPPORTED); one runs when the root's redirection is taken.
// System on other systems.
CFullScreenBy WhoMakesFullScreen(SDL_Window* window);
