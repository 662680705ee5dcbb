// The web kit: the SDL kit with the page's full screen, controls, waits and storage.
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
    ShowVolumesOnPage(MusicVolume(), EffectsVolume());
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

bool CWebKit::WaitForEvent(int timeoutMs) {
    // The refresh loop starts its schedule again after the wait (shell/web_main.cpp).
    WaitOnPage(timeoutMs);
    return true;
}

void CWebKit::Present() {
    CSdlKit::Present();
    NotePresented();
}

void CWebKit::PresentNow() {
    CSdlKit::PresentNow();
    NotePresented();
}

void CWebKit::SetVolumes(int music, int effects) {
    CSdlKit::SetVolumes(music, effects);
    ShowVolumesOnPage(MusicVolume(), EffectsVolume());
}

void CWebKit::SetMuted(bool on) {
    CSdlKit::SetMuted(on);
    ShowMutedOnPage(on);
}

void CWebKit::FilesWritten() { SavePageStorage(); }
