// The SDL kit's window: its size at start, the icon, and presenting the 640 x 480 back buffer
// scaled to the window, on the display's refresh where the renderer waits for it.
#include <SDL_image.h>

#include <chrono>
#include <cstdio>

#include "kit/picture_fit.h"
#include "kit/sdl/sdl_kit.h"

namespace {
// The window's smallest size in screen coordinates.
constexpr int kMinimumWidth = 320, kMinimumHeight = 240;
// A present that returns sooner than half the display's refresh period after the previous one
// (or than this, where the display gives no rate) did not wait for a refresh; this many in a
// row, and the kit paces with its own clock instead.
constexpr double kQuickPresent = 0.0025;
constexpr int kQuickPresentsToGiveUp = 8;
// The most refreshes one game frame stays on screen (a 720 Hz display shows it 12 times); a
// display that would need more is not waited for.
constexpr int kMostRepeats = 12;

double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool CSdlKit::OpenWindow(bool headless) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    CWindowSize size = OpeningWindowSize(usable.w, usable.h, kScreenWidth, kScreenHeight, requestedScale, scaling);
    // Made hidden: full screen is chosen, and the renderer made (SDL may make the window again for
    // it), before the window manager first sees the window.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (canvasWindow) {
        // A page's canvas: one canvas pixel per screen pixel, scaled by the page itself.
        size = CWindowSize{kScreenWidth, kScreenHeight, 1};
        flags = SDL_WINDOW_SHOWN;
    }
    windowedScale = size.factor;
    window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!window) return false;
    // Without a display to wait for (the offscreen and dummy drivers), the kit's own clock paces.
    const Uint32 vsync = headless ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer) return false;
    // Set once the renderer is made: on X11, SDL may recreate the window for its renderer, and a
    // minimum set before was then not in the hints the window manager reads (WM_NORMAL_HINTS).
    SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
    SDL_RendererInfo info{};
    vsyncRenderer =
        !headless && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (!canvasWindow) {
        if (!windowed && !EnterFullScreen()) windowed = true;
        SDL_ShowWindow(window);
        BeginSettling();
    }
    RestartPresentPolicy();
    return true;
}

void CSdlKit::RestartPresentPolicy() {
    vsyncActive = vsyncRenderer;
    quickPresents = 0;
    lastPresentAt = -1.0;
    framesOwed = 0;
    presentPolicy.Reset();
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    const int hz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
    presentPolicy.DeclareRefreshRate(hz);
    quickPresent = hz > 0 ? 0.5 / hz : kQuickPresent;
    pacer.Reset();
}

int CSdlKit::SetWindowIcon(const std::string& path, int x, int y, int w, int h) {
    if (!window || w <= 0 || h <= 0) return -1;
    LoadFailure failure = LoadFailure::None;
    const CSurface picture = DecodePicture(Files(), path, transparentColour, &failure);  // ARGB8888
    if (!picture || x < 0 || y < 0 || x + w > picture->w || y + h > picture->h) return -1;
    const CSurface icon(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon) return -1;
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    SDL_Rect part{x, y, w, h};
    SDL_BlitSurface(picture.get(), &part, icon.get(), nullptr);
    // The transparent colour's pixels, see-through already, lose their colour too, so that a
    // scaled icon shows no fringe of it.
    SDL_LockSurface(icon.get());
    for (int row = 0; row < h; ++row) {
        auto* pixels = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + row * icon->pitch);
        for (int column = 0; column < w; ++column)
            if ((pixels[column] & 0xFFFFFF) == transparentColour) pixels[column] = 0;
    }
    SDL_UnlockSurface(icon.get());
    SDL_SetWindowIcon(window, icon.get());
    return 0;
}

bool CSdlKit::WindowSizes(int* width, int* height, int* drawableWidth, int* drawableHeight) const {
    if (!window || !renderer) return false;
    SDL_GetWindowSize(window, width, height);
    SDL_GetWindowSizeInPixels(window, drawableWidth, drawableHeight);
    return true;
}

bool CSdlKit::ReadWindow(std::vector<std::uint32_t>& pixels, int* width, int* height) {
    if (!renderer) return false;
    CopyToWindow();
    SDL_GetRendererOutputSize(renderer, width, height);
    pixels.assign(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height), 0);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), *width * 4) == 0;
    SDL_SetRenderTarget(renderer, backBuffer);
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    return read;
}

void CSdlKit::CopyToWindow() {
    SDL_SetRenderTarget(renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const CPictureFit fit = FitPicture(width, height, kScreenWidth, kScreenHeight, scaling);
    // Whole factors keep the pixels crisp; a picture shrunk to fit is smoothed instead, and one
    // filling the room is first scaled up crisply by its whole factor, then smoothed for the rest
    // (sharp without shimmer: each pixel's edge blurs over at most one output pixel).
    const bool whole =
        fit.factor >= 1 && fit.width == kScreenWidth * fit.factor && fit.height == kScreenHeight * fit.factor;
    SDL_Texture* source = fit.factor > 1 && !whole ? Upscaled(fit.factor) : nullptr;
    if (!source) source = backBuffer;
    SDL_SetTextureScaleMode(source, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);  // the black bars around the picture
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderCopy(renderer, source, nullptr, &target);
}

SDL_Texture* CSdlKit::Upscaled(int factor) {
    if (upscaled && upscaledFactor != factor) {
        SDL_DestroyTexture(upscaled);
        upscaled = nullptr;
    }
    if (!upscaled) {
        upscaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     kScreenWidth * factor, kScreenHeight * factor);
        upscaledFactor = upscaled ? factor : 0;
    }
    if (!upscaled || SDL_SetRenderTarget(renderer, upscaled) != 0) return nullptr;
    SDL_SetTextureScaleMode(backBuffer, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, backBuffer, nullptr, nullptr);
    return upscaled;
}

void CSdlKit::Present() {
    if (!renderer) return;
    if (framesOwed > 1) {
        // Another game frame is due before the next refresh: this one is never shown.
        --framesOwed;
        return;
    }
    if (!WindowSettled()) {
        // Laid out for a size the window does not have yet, the picture would show shifted and
        // cut: frames go on at the game's pace, unshown, until it has.
        if (pacingOn) pacer.Wait();
        return;
    }
    CopyToWindow();
    if (pacingOn && vsyncActive) {
        PresentOnRefresh();
    } else {
        if (pacingOn) pacer.Wait();
        SDL_RenderPresent(renderer);
    }
    SDL_SetRenderTarget(renderer, backBuffer);
    // The gamepads start once the first frames are on screen (SDL's controller subsystem can take
    // a while to start), so that they cost no start-up time.
    if (++presentedFrames == 2) gamepads.Start();
}

void CSdlKit::PresentNow() {
    if (!renderer || !WindowSettled()) return;  // once settled, an event has it shown again
    KeepHeldPicture();
    CopyToWindow();
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, backBuffer);
    // Whatever the schedule owed is void: the next frame starts it again.
    RestartPresentPolicy();
    if (++presentedFrames == 2) gamepads.Start();
}

void CSdlKit::PresentOnRefresh() {
    for (int shown = 1;; ++shown) {
        SDL_RenderPresent(renderer);
        const double now = SecondsNow();
        if (!PresentWaited(now)) {
            framesOwed = 0;
            return;
        }
        // Until a game frame is due, the same frame is shown again on the next refresh.
        framesOwed = presentPolicy.FramesDue(now);
        if (framesOwed > 0) return;
        if (shown >= kMostRepeats) {
            GiveUpVsync();
            return;
        }
        CopyToWindow();
    }
}

bool CSdlKit::PresentWaited(double now) {
    const bool quick = lastPresentAt >= 0.0 && now - lastPresentAt < quickPresent;
    lastPresentAt = now;
    quickPresents = quick ? quickPresents + 1 : 0;
    if (quickPresents >= kQuickPresentsToGiveUp) GiveUpVsync();
    return vsyncActive;
}

void CSdlKit::GiveUpVsync() {
    // The driver does not wait for refreshes (or the window is hidden): pace by the clock.
    vsyncActive = false;
    framesOwed = 0;
    pacer.Reset();
}
