// The SDL kit's full screen and the window's size as the windowing system has it: SDL's desktop
// full screen where a window manager makes it, the window covering the display where none runs,
// and presents held back until the window has the size the picture is laid out for.
#include <chrono>
#include <cstdio>

#include "kit/sdl/sdl_kit.h"
#include "kit/sdl/window_system.h"

namespace {
// How long presents wait, after the window opens or switches to or from full screen, for the
// window system to give the window the size SDL gave it, in seconds; a window manager that has
// not made the window full screen by then is taken to have refused.
constexpr double kSettleSeconds = 3.0;
// Black pictures shown once the sizes agree, before the game's.
constexpr int kQuietFrames = 3;

double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void CSdlKit::SetWindowed(bool on) {
    if (window && on != windowed) {
        if (!(on ? LeaveFullScreen() : EnterFullScreen())) return;
        RestartPresentPolicy();
        BeginSettling();
    }
    windowed = on;
}

bool CSdlKit::EnterFullScreen() {
    const CFullScreenBy by = WhoMakesFullScreen(window);
    if (by == CFullScreenBy::Nobody) {
        std::fprintf(stderr, "tornelle: the window manager does not make windows full screen; playing in a window\n");
        return false;
    }
    if (by == CFullScreenBy::Kit) {
        // No window manager runs to make the window full screen: it covers the display itself.
        SDL_GetWindowPosition(window, &beforeCover.x, &beforeCover.y);
        SDL_GetWindowSize(window, &beforeCover.w, &beforeCover.h);
        SDL_Rect bounds{0, 0, 0, 0};
        const int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
            std::fprintf(stderr, "tornelle: cannot switch to full screen: %s\n", SDL_GetError());
            return false;
        }
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        covering = true;
        return true;
    }
    if (SDL_SetWindowFullscreen(window, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
        std::fprintf(stderr, "tornelle: cannot switch to full screen: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool CSdlKit::LeaveFullScreen() {
    if (covering) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, beforeCover.w, beforeCover.h);
        SDL_SetWindowPosition(window, beforeCover.x, beforeCover.y);
        covering = false;
        return true;
    }
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
        std::fprintf(stderr, "tornelle: cannot switch out of full screen: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void CSdlKit::BeginSettling() {
    settling = true;
    settleDeadline = SecondsNow() + kSettleSeconds;
}

bool CSdlKit::WindowSettled() {
    if (!settling && quietFrames == 0) return true;
    int width = 0, height = 0, systemWidth = 0, systemHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (!SystemWindowSize(window, &systemWidth, &systemHeight)) {
        settling = false;  // nothing to ask past SDL: its size stands
        quietFrames = 0;
        return true;
    }
    if (systemWidth == width && systemHeight == height) {
        // The sizes agree. A renderer may still draw into the window at the size it had when it
        // last looked, and a window manager may move it on a step or two: a few black pictures
        // first, so that whatever of them lands where it should not shows nothing.
        if (settling) quietFrames = kQuietFrames;
        settling = false;
        --quietFrames;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_SetRenderTarget(renderer, backBuffer);
        // A held picture (the pause) waits for an event to be shown again: this is one.
        events.redrawNeeded = true;
        return false;
    }
    if (!settling) BeginSettling();  // moved on again while quiet
    quietFrames = 0;
    if (SecondsNow() < settleDeadline) return false;
    if (!windowed && !covering) {
        // A window manager that makes windows full screen did not make this one (refused, or too
        // slow to answer): it stays a window, of a size SDL knows again.
        std::fprintf(stderr, "tornelle: the window manager did not make the window full screen; playing in a window\n");
        SDL_SetWindowFullscreen(window, 0);
        BeginSettling();
        return false;
    }
    // Whatever else kept the sizes apart, the picture is laid out for the size the window has.
    SDL_SetWindowSize(window, systemWidth, systemHeight);
    settling = false;
    events.redrawNeeded = true;
    return true;
}
