// The page's side of the browser build: animation frames through Emscripten's main loop, calls
// into the page's script (Module.tornellePage, from tornelle-page.js), and the functions the
// page calls when the player starts the game, presses its mute button or hides the page.
#include "kit/web/web_page.h"

#include <emscripten.h>

namespace {
std::function<bool(double)> refreshCallback;
bool started = false;
CKitEvents pageEvents;
CPagePresses pagePresses;

void OnAnimationFrame() {
    if (!refreshCallback(emscripten_get_now() / 1000.0)) emscripten_cancel_main_loop();
}
}  // namespace

// The page's script, each call guarded so that the program also runs outside the page (node).
EM_JS(void, tornelle_page_call, (const char* what, int value), {
    var page = Module['tornellePage'];
    var name = UTF8ToString(what);
    if (page && page[name]) page[name](value);
});
EM_JS(void, tornelle_page_announce, (const char* text), {
    var page = Module['tornellePage'];
    if (page && page['announce']) page['announce'](UTF8ToString(text));
});
EM_JS(int, tornelle_page_full_screen, (), {
    return typeof document != 'undefined' && document.fullscreenElement ? 1 : 0;
});

extern "C" {
// Called by the page when the player has clicked to start.
EMSCRIPTEN_KEEPALIVE void tornelle_page_start() { started = true; }
// Called by the page's mute button.
EMSCRIPTEN_KEEPALIVE void tornelle_page_mute() { pageEvents.mutePressed = true; }
// Called by the page's skip button and the right button anywhere on the page.
EMSCRIPTEN_KEEPALIVE void tornelle_page_skip() { pageEvents.skipPressed = true; }
// Called when the game's button goes down (1) or up (0) anywhere on the page but its controls.
EMSCRIPTEN_KEEPALIVE void tornelle_page_press(int down) {
    if (down && !pagePresses.held) ++pagePresses.downs;
    pagePresses.held = down != 0;
}
// Called when the page is hidden (another tab, a minimised browser) or shown again: for the game
// it is the window losing the focus or getting it back.
EMSCRIPTEN_KEEPALIVE void tornelle_page_visible(int visible) {
    if (visible) pageEvents.focusGained = true;
    else pageEvents.focusLost = true;
}
}

void RunOnAnimationFrames(std::function<bool(double now)> refresh) {
    refreshCallback = std::move(refresh);
    // A rate of 0 asks for the browser's animation frames; the program's main returns at once.
    emscripten_set_main_loop(OnAnimationFrame, 0, 0);
}

void TellPageReady() { tornelle_page_call("ready", 0); }

bool PageStarted() { return started; }

void TellPageEnded(int code) { tornelle_page_call("ended", code); }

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

void AnnounceOnPage(const std::string& text) { tornelle_page_announce(text.c_str()); }

void ShowMutedOnPage(bool muted) { tornelle_page_call("showMuted", muted ? 1 : 0); }

void SetPageFullScreen(bool on) { tornelle_page_call("setFullScreen", on ? 1 : 0); }

bool PageFullScreen() { return tornelle_page_full_screen() != 0; }

void SavePageStorage() { tornelle_page_call("saveStorage", 0); }
