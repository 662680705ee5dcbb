// The web kit: the SDL kit with the page's full screen, buttons and storage.
#include "kit/web/web_kit.h"

#include "kit/web/web_page.h"

std::unique_ptr<CHostKit> MakeWebKit() { return std::make_unique<CWebKit>(); }

CWebKit::CWebKit() {
    SetPacing(false);
    canvasWindow = true;
}

int CWebKit::Start() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (CSdlKit::Start() != 0) return -1;
    ShowMutedOnPage(Muted());
    return 0;
}

void CWebKit::SetWindowed(bool windowed) {
    if (Renderer()) SetPageFullScreen(!windowed);
}

bool CWebKit::IsWindowed() const { return !PageFullScreen(); }

int CWebKit::ProcessMessages() {
    const int open = CSdlKit::ProcessMessages();
    const CPagePresses presses = TakePagePresses();
    if (presses.downs > 0) SourceDown(kSourcePage);
    if (!presses.held) SourceUp(kSourcePage);
    return open;
}

CKitEvents CWebKit::ReadEvents() {
    CKitEvents events = CSdlKit::ReadEvents();
    // The canvas's focus is not the game's: it moves to the page's controls and back with every
    // Tab and button. The page says when it is hidden or shown, which pauses the game.
    events.focusLost = false;
    events.focusGained = false;
    events.Merge(TakePageEvents());
    return events;
}

void CWebKit::SetMuted(bool on) {
    CSdlKit::SetMuted(on);
    ShowMutedOnPage(on);
}

void CWebKit::FilesWritten() { SavePageStorage(); }
