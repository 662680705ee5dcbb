// The page around the browser build's game (tools/web/index.html and its scripts): what the
// program and the web kit ask of it, and what its controls tell them. SDL-free, for the shell's
// web entry as well as the kit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/host_kit.h"

// Makes the browser build's kit: the SDL kit drawing into the page's canvas (kit/web/web_kit.h).
std::unique_ptr<CHostKit> MakeWebKit();

// Calls refresh at each of the page's animation frames (requestAnimationFrame) with the time in
// seconds, and whether the page waited (WaitOnPage) since the last call, until it answers false.
// Returns at once: the browser calls back, and refresh must never block.
void RunOnAnimationFrames(std::function<bool(double now, bool afterWait)> refresh);
// Runs the next call of refresh only after timeoutMs milliseconds or at the page's next event
// (a key, a press, a page control, the page hidden or shown), whichever comes first, instead of
// at the next animation frame: a paused game draws nothing and costs next to nothing meanwhile.
void WaitOnPage(int timeoutMs);

// Tells the page that the game is loaded: it asks the player to click to start, which also lets
// it play sound (browsers allow sound only after a click or a key).
void TellPageReady();
// Whether the player has clicked to start.
bool PageStarted();
// Tells the page that the program has ended, with its exit code, so that it can say so.
void TellPageEnded(int code);

// What happened on the page since the last call, as shell events: the mute, skip, pause and
// volume controls (and the right button anywhere), and the page hidden or shown again (the
// window's focus lost or back).
CKitEvents TakePageEvents();
// The page's presses of the game's button (a tap or click anywhere on the page but its controls)
// since the last call: how many went down, and whether it is held now.
struct CPagePresses {
    int downs = 0;
    bool held = false;
};
CPagePresses TakePagePresses();
// The stop flash the page's control last chose since the last call (0 full, 1 soft, 2 off, in
// the order of FlashMode), or -1 when it was not pressed.
int TakePageFlash();
// Whether another tab stored the high scores since the last call (the page has put the stored
// table in this tab's files).
bool TakeStoredScoresChanged();
// Has the page tell screen readers this text (UTF-8), through its live region.
void AnnounceOnPage(const std::string& text);
// Shows on the page's mute control whether the sound is muted.
void ShowMutedOnPage(bool muted);
// Shows on the page's volume controls the music's and the effects' steps (0 to 10).
void ShowVolumesOnPage(int music, int effects);
// Counts a frame shown in the game's canvas: the page copies it to its picture only when a new
// one was shown.
void NotePresented();
// Shows the game on the whole screen (the page's stage element), or back in the page. The
// browser allows it only shortly after a click or a key, and not at all where it has no full
// screen for a page's element.
void SetPageFullScreen(bool on);
// Whether the page's stage is shown on the whole screen.
bool PageFullScreen();
// Saves the files of the page's storage folder (the player's scores, settings and replays) into
// the browser's storage, merged with what other tabs stored, where a reload of the page finds them.
void SavePageStorage();
