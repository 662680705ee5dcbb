// The browser build's kit: the SDL kit drawing into the page's canvas, with the page standing in
// for the desktop's window where the platform differs: full screen through the page, the page's
// controls, waiting for events without blocking, and files kept in the browser's storage.
#pragma once

#include "kit/sdl/sdl_kit.h"

class CWebKit : public CSdlKit {
public:
    // Presents never wait: the page's animation frames pace the game (kit/refresh_loop.h).
    CWebKit();

    // Draws with SDL's software renderer, as the desktop's reference pictures are drawn, into a
    // canvas of 640 x 480 pixels that the page shows scaled; keys are read while the canvas has
    // the focus (the page gives it back after every click).
    int Start() override;
    // The page runs the game on one thread: loading decodes as it goes.
    void PrefetchAssets(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds) override {
        (void)pictures;
        (void)sounds;
    }
    // The page's stage on the whole screen, or back in the page; only after Start (the browser
    // allows it only shortly after a click or a key, so the page never opens full screen).
    void SetWindowed(bool windowed) override;
    bool IsWindowed() const override;
    // The canvas's events, with the page's (its buttons, and the page hidden or shown, which
    // stand for the window's focus: the canvas's own focus changes are left out).
    CKitEvents ReadEvents() override;
    // SDL's events, then the page's presses of the game's button (taps and clicks anywhere on
    // the page but its controls) as one more source of the left button.
    int ProcessMessages() override;
    // Never blocks, which would freeze the tab: the page runs the next frame only after
    // timeoutMs or at its next event, whichever comes first (WaitOnPage). Returns true.
    bool WaitForEvent(int timeoutMs) override;
    // Present as the SDL kit does, each counted for the page, which copies only new frames.
    void Present() override;
    void PresentNow() override;
    // Mutes as the SDL kit does and shows it on the page's mute control.
    void SetMuted(bool on) override;
    // Sets the volumes as the SDL kit does and shows them on the page's volume controls.
    void SetVolumes(int music, int effects) override;
    // Saves the player's files into the browser's storage.
    void FilesWritten() override;
};
