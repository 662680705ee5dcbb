// The SDL kit's start and shutdown (window, sound, fonts), clearing and reading back the back
// buffer, and the message box.
#include "kit/sdl/sdl_kit.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "kit/make_kit.h"
#include "kit/sdl/heap_tuning.h"
#include "kit/sdl/message_box.h"

std::unique_ptr<CHostKit> MakeSdlKit() { return std::make_unique<CSdlKit>(); }

CSdlKit::CSdlKit() = default;

CSdlKit::~CSdlKit() { Shutdown(); }

void CSdlKit::SetWindowTitle(const std::string& newTitle) {
    title = newTitle;
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

void CSdlKit::PrefetchAssets(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds) {
    if (started) return;  // loading after Start reads as it goes
    TuneHeapForLoading();
    IMG_Init(IMG_INIT_PNG);  // before the thread's first decode would
    prefetch.Start(Files(), pictures, transparentColour, sounds, sound.streamFromBytes);
}

int CSdlKit::LoadSound(const std::string& path, int buffers) {
    CReadSound file;
    if (!prefetch.TakeSound(path, file)) {
        prefetch.WaitForSounds();
        file = CSdlSound::ReadFile(Files(), path);
    }
    return sound.Load(std::move(file), buffers, &lastLoadFailure, IsMusicPath(path));
}

int CSdlKit::Start() {
    if (started) return 0;
    TuneHeapForLoading();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // On Windows the window and its drawable are measured in the display's own pixels at any
    // scaling (as the program's manifest declares too), so that the picture is scaled by the
    // kit's whole factors and never stretched by the system. Other systems ignore the hint.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tornelle: cannot open a window: %s\n", SDL_GetError());
        prefetch.Stop();  // nothing will load
        return -1;
    }
    ownsSdl = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (headless && (!chosen || !*chosen)) {
        // SDL fell back to a driver that shows nothing: refuse rather than run an invisible game.
        std::fprintf(stderr,
                     "tornelle: no display found (SDL fell back to its \"%s\" video driver); "
                     "run it on a desktop, or set SDL_VIDEODRIVER to choose a driver\n",
                     driver);
        Shutdown();
        return -1;
    }

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (OpenWindow(headless))
        backBuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScreenWidth,
                                       kScreenHeight);
    if (!backBuffer || SDL_SetRenderTarget(renderer, backBuffer) != 0) {
        std::fprintf(stderr, "tornelle: cannot open a window: %s\n", SDL_GetError());
        Shutdown();
        return -1;
    }
    SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
    IMG_Init(IMG_INIT_PNG);
    // Neither is a start failure: without a sound device the game runs silent, and without
    // SDL_ttf it runs without text.
    prefetch.SoundDeviceDecided(sound.Open());
    if (!fonts.Open()) std::fprintf(stderr, "tornelle: cannot start SDL_ttf: %s\n", TTF_GetError());
    started = true;
    closed = false;
    presentedFrames = 0;
    heldSources = 0;
    leftLatch.Reset();
    events = CKitEvents();
    return 0;
}

void CSdlKit::Shutdown() {
    gamepads.Stop();
    prefetch.Stop();
    sound.Close();
    textCache.Clear();  // its textures belong to the renderer
    derived.Clear();
    fonts.Close();
    for (SDL_Texture* texture : textures)
        if (texture) SDL_DestroyTexture(texture);
    textures.clear();
    textureSources.clear();
    images.clear();
    heldPicture.clear();
    heldPictureKept = false;
    if (backBuffer) SDL_DestroyTexture(backBuffer);
    if (upscaled) SDL_DestroyTexture(upscaled);
    upscaled = nullptr;
    upscaledFactor = 0;
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    backBuffer = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (ownsSdl) {
        IMG_Quit();
        SDL_Quit();
        ownsSdl = false;
    }
    started = false;
}

void CSdlKit::Clear() {
    if (!renderer) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, (clearColour >> 16) & 0xFF, (clearColour >> 8) & 0xFF, clearColour & 0xFF, 255);
    SDL_RenderClear(renderer);
    Touch();
    frameUntouched = true;
    clearedWith = clearColour;
}

bool CSdlKit::ReadBackBuffer(std::vector<std::uint32_t>& pixels) {
    pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    if (!renderer) return false;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kScreenWidth * 4) != 0)
        return false;
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    return true;
}

bool CSdlKit::SaveBackBuffer(const std::string& path) {
    std::vector<std::uint32_t> pixels;
    if (!ReadBackBuffer(pixels)) return false;
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kScreenWidth, kScreenHeight, 32,
                                                              kScreenWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

void CSdlKit::ShowMessageBox(const std::string& text, const std::string& caption) {
    const std::string utf8Text = sjis.ToUtf8(text);
    const std::string utf8Caption = sjis.ToUtf8(caption);
    // Standard error gets the text itself; the caption is the window's title.
    std::fprintf(stderr, "tornelle: %s\n", utf8Text.c_str());
    std::fflush(stderr);
    // One OK button and no owner window. Where no display exists SDL fails at once.
    ShowMessageBoxEndingOnSignals(utf8Caption, utf8Text);
}
