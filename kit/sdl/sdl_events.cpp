// The SDL kit's events and input: window events for the shell, the keys and gamepad button that
// act as the left mouse button, the left button's latch, and the keyboard state.
#include <algorithm>

#include "kit/sdl/keymap.h"
#include "kit/sdl/sdl_kit.h"

int CSdlKit::ProcessMessages() {
    if (!started) return -1;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (closeRequested) closed = true;
    return closed ? -1 : 0;
}

bool CSdlKit::WaitForEvent(int timeoutMs) {
    if (!started) return false;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs > 0 ? timeoutMs : 0)) HandleEvent(event);
    // No frame was presented meanwhile: the present policy and the pacer would otherwise count
    // the wait as frames owed and skip the next ones.
    RestartPresentPolicy();
    return true;
}

void CSdlKit::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_RENDER_TARGETS_RESET:
            // Direct3D lost the target textures' pixels (a resize, a full-screen switch).
            RemakeTextures(false);
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is gone with the device.
            RemakeTextures(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key); break;
        case SDL_TEXTINPUT:
            if (typing) events.typed += event.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                SourceDown(kSourceMouse);
                GamePoint(event.button.x, event.button.y, events.clickX, events.clickY);
            }
            if (event.button.button == SDL_BUTTON_RIGHT) events.skipPressed = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) SourceUp(kSourceMouse);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Start pauses and goes on, B (east) and Back skip the story as the right button does,
            // the right shoulder fast-forwards a watched replay; on the title the shoulders
            // choose a stage to practise from.
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                const Uint8 button = event.cbutton.button;
                if (button == SDL_CONTROLLER_BUTTON_START) events.pausePressed = true;
                if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
                    events.fastForwardPressed = true;
                    ++events.practiceSteps;
                }
                if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) --events.practiceSteps;
                if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK)
                    events.skipPressed = true;
                if (button == SDL_CONTROLLER_BUTTON_A) events.confirmPressed = true;
                if (button == SDL_CONTROLLER_BUTTON_B) events.declinePressed = true;
                if (button == SDL_CONTROLLER_BUTTON_Y) events.dailyPressed = true;
            }
            const int change = gamepads.Handle(event);
            if (change > 0) SourceDown(kSourcePad);
            if (change < 0) SourceUp(kSourcePad);
            break;
        }
        default: break;
    }
}

void CSdlKit::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: closed = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            events.focusLost = true;
            // Keys and buttons held now will not be seen going up.
            gamepads.ForgetHeld();
            heldSources = 0;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.focusGained = true; break;
        case SDL_WINDOWEVENT_EXPOSED: events.redrawNeeded = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            events.redrawNeeded = true;
            RestartPresentPolicy();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: RestartPresentPolicy(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.redrawNeeded = true;
            if (windowed && window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
                int width = 0, height = 0;
                SDL_GetWindowSize(window, &width, &height);
                windowedScale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
            }
            break;
        default: break;
    }
}

void CSdlKit::HandleKey(const SDL_KeyboardEvent& event) {
    KeyAction action = ClassifyKey(event.keysym.sym, event.keysym.mod, event.keysym.scancode);
    const bool down = event.type == SDL_KEYDOWN;
    if (down && !event.repeat) events.anyKeyPressed = true;
    if (typing && !ActsWhileTyping(event.keysym.sym, action)) {
        // The key types (SDL_TEXTINPUT); a left button held from before still comes up.
        if (down || action != KeyAction::LeftButton) return;
    }
    if (down && action == KeyAction::Erase) {
        events.erasePressed = true;  // the keyboard's repeats erase on
        return;
    }
    if (action == KeyAction::LeftButton) {
        // A key that acts as the left button is down from its first press to its release; the
        // keyboard's repeats change nothing.
        const int source = event.keysym.sym == SDLK_SPACE
                               ? kSourceSpace
                               : (event.keysym.sym == SDLK_RETURN ? kSourceEnter : kSourceKeypadEnter);
        if (down && !event.repeat) SourceDown(source);
        if (!down) SourceUp(source);
        return;
    }
    if (down) {
        // A volume key held down steps on with the keyboard's repeats.
        switch (action) {
            case KeyAction::MusicDown: --events.musicSteps; return;
            case KeyAction::MusicUp: ++events.musicSteps; return;
            case KeyAction::EffectsDown: --events.effectsSteps; return;
            case KeyAction::EffectsUp: ++events.effectsSteps; return;
            default: break;
        }
    }
    if (!down || event.repeat) {
        // Enter let go after Alt+Enter may still count as held from an earlier plain press.
        if (!down && (event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER))
            SourceUp(event.keysym.sym == SDLK_RETURN ? kSourceEnter : kSourceKeypadEnter);
        return;
    }
    const int practice = typing ? 0 : PracticeStageOfKey(event.keysym.scancode, event.keysym.mod);
    if (practice > 0) events.practiceStage = practice;
    switch (action) {
        case KeyAction::Skip: events.skipPressed = true; break;
        case KeyAction::Pause: events.pausePressed = true; break;
        case KeyAction::FastForward: events.fastForwardPressed = true; break;
        case KeyAction::Mute: events.mutePressed = true; break;
        case KeyAction::FullScreen: events.fullScreenPressed = true; break;
        case KeyAction::LeaveFullScreen: events.leaveFullScreenPressed = true; break;
        case KeyAction::Quit: events.quitPressed = true; break;
        case KeyAction::Help: events.helpPressed = true; break;
        case KeyAction::Yes: events.confirmPressed = true; break;
        case KeyAction::No: events.declinePressed = true; break;
        case KeyAction::Board: events.boardPressed = true; break;
        case KeyAction::Daily: events.dailyPressed = true; break;
        default: break;
    }
}

void CSdlKit::SetTextInput(bool on) {
    if (on == typing) return;
    typing = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void CSdlKit::GamePoint(int windowX, int windowY, int& x, int& y) const {
    x = y = -1;
    int width = 0, height = 0, outputWidth = 0, outputHeight = 0;
    if (!window || !renderer) return;
    SDL_GetWindowSize(window, &width, &height);
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || width <= 0 || height <= 0) return;
    const CPictureFit fit = FitPicture(outputWidth, outputHeight, kScreenWidth, kScreenHeight, scaling);
    if (fit.width <= 0 || fit.height <= 0) return;
    // Window points to output pixels (more of them on a HiDPI display), then to the picture's.
    const long px = static_cast<long>(windowX) * outputWidth / width - fit.x;
    const long py = static_cast<long>(windowY) * outputHeight / height - fit.y;
    if (px < 0 || py < 0 || px >= fit.width || py >= fit.height) return;
    x = static_cast<int>(px * kScreenWidth / fit.width);
    y = static_cast<int>(py * kScreenHeight / fit.height);
}

void CSdlKit::SourceDown(int source) {
    if (heldSources == 0) leftLatch.Down();
    heldSources |= source;
}

void CSdlKit::SourceUp(int source) { heldSources &= ~source; }

CKitEvents CSdlKit::ReadEvents() {
    const CKitEvents read = events;
    events = CKitEvents();
    return read;
}

int CSdlKit::MouseButtons() {
    if (mouseOverride >= 0) return mouseOverride;
    const Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    int buttons = 0;
    // The left bit: held now (by the events seen, or by the mouse's state when the button went
    // down outside the window), or went down since the last call.
    if (leftLatch.Read(heldSources != 0 || (state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0)) buttons |= kMouseLeft;
    if (state & SDL_BUTTON(SDL_BUTTON_RIGHT)) buttons |= kMouseRight;
    if (state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) buttons |= kMouseMiddle;
    return buttons;
}

void CSdlKit::ReadKeyboard(std::uint8_t keys[256]) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    TranslateKeyboard(state, count, keys);
}
