// The page around the browser build's game (tools/web/index.html and tornelle-page.js): what the
// program and the web kit ask of it, and what its buttons tell them. SDL-free, for the shell's
// web entry as well as the kit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/host_kit.h"

// Makes the browser build's kit: the SDL kit drawing into the page's canvas (kit/web/web_kit.h).
std::unique_ptr<CHostKit> MakeWebKit();

// Calls refresh at each of the page's animation frames (requestAnimationFrame) with the time in
// seconds, until it answers false. Returns at once: the browser calls back, and refresh must
// never block.
void RunOnAnimationFrames(std::function<bool(double now)> refresh);

// Tells the page that the game is loaded: it asks the player to click to start, which also lets
// it play sound (browsers allow sound only after a click or a key).
void TellPageReady();
// Whether the player has clicked to start.
bool PageStarted();
// Tells the page that the program has ended, with its exit code, so that it can say so.
void TellPageEnded(int code);

// What happened on the page since the last call, as shell events: the mute and skip buttons (and
// the right button anywhere), and the page hidden or shown again (the window's focus lost or back).
CKitEvents TakePageEvents();
// The page's presses of the game's button (a tap or click anywhere on the page but its controls)
// since the last call: how many went down, and whether it is held now.
struct CPagePresses {
    int downs = 0;
    bool held = false;
};
CPagePresses TakePagePresses();
// Has the page tell screen readers this text (UTF-8), through its live region.
void AnnounceOnPage(const std::string& text);
// Shows on the page's mute button whether the sound is muted.
void ShowMutedOnPage(bool muted);
// Shows the game on the whole screen (the page's stage element), or back in the page. The
// browser allows it only shortly after a click or a key.
void SetPageFullScreen(bool on);
// Whether the page's stage is shown on the whole screen.
bool PageFullScreen();
// Saves the files of the page's storage folder (the player's scores and settings) into the
// browser's storage, where a reload of the page finds them.
void SavePageStorage();
