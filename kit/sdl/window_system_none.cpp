// Systems that make a window full screen themselves (Windows, the browser's page): SDL's idea of
// the window is the system's.
#include "kit/sdl/window_system.h"

bool SystemWindowSize(SDL_Window* window, int* width, int* height) {
    (void)window;
    (void)width;
    (void)height;
    return false;
}

CFullScreenBy WhoMakesFullScreen(SDL_Window* window) {
    (void)window;
    return CFullScreenBy::System;
}
