// The page's side of the browser build: animation frames through Emscripten's main loop (slowed
// while the game waits for an event), calls into the page's script (Module.tornellePage, from
// tornelle-page.js), and the functions the page calls when the player starts the game, uses its
// controls or hides the page, or another tab stores the scores.
#include "kit/web/web_page.h"

#include <emscripten.h>

namespace {
std::function<bool(double, bool)> refreshCallback;
bool started = false;
bool waiting = false;  // the main loop runs on a timeout until the next event
bool waited = false;   // a wait came between the last call of the refresh callback and the next
CKitEvents pageEvents;
CPagePresses pagePresses;
int pageFlash = -1;
bool storedScoresChanged = false;
int presented = 0;

void OnAnimationFrame() {
    if (waiting) {
        // The wait is over: back to the animation frames, unless this frame waits again.
        waiting = false;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    const bool afterWait = waited;
    waited = false;
    if (!refreshCallback(emscripten_get_now() / 1000.0, afterWait)) emscripten_cancel_main_loop();
}

// An event on the page: a waiting main loop runs at once instead of at its timeout (the pending
// timeout belongs to the paused loop and finds it replaced).
void Wake() {
    if (!waiting) return;
    waiting = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    emscripten_pause_main_loop();
    emscripten_resume_main_loop();
}
}  // namespace

// The page's script, each call guarded so that the program also runs outside the page (node).
EM_JS(void, tornelle_page_call, (const char* what, int value, int more), {
    var page = Module['tornellePage'];
    var name = UTF8ToString(what);
    if (page && page[name]) page[name](value, more);
});
EM_JS(void, tornelle_page_announce, (const char* text), {
    var page = Module['tornellePage'];
    if (page && page['announce']) page['announce'](UTF8ToString(text));
});
EM_JS(int, tornelle_page_full_screen, (),
      { return typeof document != 'undefined' && document.fullscreenElement ? 1 : 0; });

extern "C" {
// Called by the page when the player has clicked to start.
EMSCRIPTEN_KEEPALIVE void tornelle_page_start() {
    started = true;
    Wake();
}
// Called by the page's mute control.
EMSCRIPTEN_KEEPALIVE void tornelle_page_mute() {
    pageEvents.mutePressed = true;
    Wake();
}
// Called by the page's skip control and the right button anywhere on the page.
EMSCRIPTEN_KEEPALIVE void tornelle_page_skip() {
    pageEvents.skipPressed = true;
    Wake();
}
// Called by the page's practice control, shown on the title: the next stage to practise from, as
// a gamepad's right shoulder chooses it (a tap on the game then starts it).
EMSCRIPTEN_KEEPALIVE void tornelle_page_practice() {
    ++pageEvents.practiceSteps;
    Wake();
}
// Called by the page's pause control: the game's P.
EMSCRIPTEN_KEEPALIVE void tornelle_page_pause() {
    pageEvents.pausePressed = true;
    Wake();
}
// Called by the page's volume controls: steps of the music's and the effects' volumes, as the
// game's volume keys give them.
EMSCRIPTEN_KEEPALIVE void tornelle_page_volume(int musicSteps, int effectsSteps) {
    pageEvents.musicSteps += musicSteps;
    pageEvents.effectsSteps += effectsSteps;
    Wake();
}
// Called by the page's flash control: 0 full, 1 soft, 2 off.
EMSCRIPTEN_KEEPALIVE void tornelle_page_flash(int mode) {
    pageFlash = mode;
    Wake();
}
// Called by the page's "Today's game" control, shown on the title: the game's D.
EMSCRIPTEN_KEEPALIVE void tornelle_page_daily() {
    pageEvents.dailyPressed = true;
    Wake();
}
// Called when the game's button goes down (1) or up (0) anywhere on the page but its controls;
// x and y say where it went down in the game's 640 x 480 pixels (-1 off the picture), for the
// game's buttons drawn in the picture (the board's Yes and No).
EMSCRIPTEN_KEEPALIVE void tornelle_page_press(int down, int x, int y) {
    if (down && !pagePresses.held) {
        ++pagePresses.downs;
        if (x >= 0 && y >= 0) {
            pageEvents.clickX = x;
            pageEvents.clickY = y;
        }
    }
    pagePresses.held = down != 0;
    Wake();
}
// Called when the page is hidden (another tab, a minimised browser) or shown again: for the game
// it is the window losing the focus or getting it back.
EMSCRIPTEN_KEEPALIVE void tornelle_page_visible(int visible) {
    if (visible)
        pageEvents.focusGained = true;
    else
        pageEvents.focusLost = true;
    Wake();
}
// Called when another tab has stored the high scores and the page has put them in this tab's files.
EMSCRIPTEN_KEEPALIVE void tornelle_page_scores_stored() {
    storedScoresChanged = true;
    Wake();
}
// Called by the page at a key going down or up, which SDL reads from the canvas itself.
EMSCRIPTEN_KEEPALIVE void tornelle_page_wake() { Wake(); }
// Frames shown in the game's canvas so far.
EMSCRIPTEN_KEEPALIVE int tornelle_presents() { return presented; }
}

void RunOnAnimationFrames(std::function<bool(double now, bool afterWait)> refresh) {
    refreshCallback = std::move(refresh);
    // A rate of 0 asks for the browser's animation frames; the program's main returns at once.
    emscripten_set_main_loop(OnAnimationFrame, 0, 0);
}

void WaitOnPage(int timeoutMs) {
    waiting = true;
    waited = true;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, timeoutMs > 0 ? timeoutMs : 1);
}

void TellPageReady() { tornelle_page_call("ready", 0, 0); }

bool PageStarted() { return started; }

void TellPageEnded(int code) { tornelle_page_call("ended", code, 0); }

CKitEvents TakePageEvents() {
    const CKitEvents taken = pageEvents;
    pageEvents = CKitEvents();
    return taken;
}

CPagePresses TakePagePresses() {
    const CPagePresses taken = pagePresses;
    pagePresses.downs = 0;
    return taken;
}

int TakePageFlash() {
    const int taken = pageFlash;
    pageFlash = -1;
    return taken;
}

bool TakeStoredScoresChanged() {
    const bool taken = storedScoresChanged;
    storedScoresChanged = false;
    return taken;
}

void AnnounceOnPage(const std::string& text) { tornelle_page_announce(text.c_str()); }

void ShowMutedOnPage(bool muted) { tornelle_page_call("showMuted", muted ? 1 : 0, 0); }

void ShowVolumesOnPage(int music, int effects) { tornelle_page_call("showVolumes", music, effects); }

void NotePresented() { ++presented; }

void SetPageFullScreen(bool on) { tornelle_page_call("setFullScreen", on ? 1 : 0, 0); }

bool PageFullScreen() { return tornelle_page_full_screen() != 0; }

void SavePageStorage() { tornelle_page_call("saveStorage", 0, 0); }
