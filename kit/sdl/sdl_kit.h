// The real kit on SDL2: a window with a 640 x 480 back buffer, the SDL renderer, images decoded
// by SDL_image, sound by SDL_mixer and text by SDL_ttf. Only kit/ includes this header; tests
// and benchmarks use it to look inside (pixels, mixer channels, rendered strings).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "kit/host_kit.h"
#include "kit/present_policy.h"
#include "kit/press_latch.h"
#include "kit/sdl/asset_prefetch.h"
#include "kit/sdl/pacer.h"
#include "kit/sdl/sdl_gamepads.h"
#include "kit/sdl/sdl_derived_textures.h"
#include "kit/sdl/sdl_fonts.h"
#include "kit/sdl/sdl_sound.h"
#include "kit/sjis.h"
#include "kit/sdl/text_cache.h"

class CSdlKit : public CHostKit {
public:
    CSdlKit();
    ~CSdlKit() override;

    void SetWindowed(bool windowed) override;
    bool IsWindowed() const override { return windowed; }
    void SetWindowScale(int factor) override { requestedScale = factor; }
    int WindowScale() const override { return windowedScale; }
    void SetPictureScaling(PictureScaling chosen) override { scaling = chosen; }
    int SetWindowIcon(const std::string& path, int x, int y, int w, int h) override;
    void SetWindowTitle(const std::string& title) override;
    void PrefetchAssets(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds) override;
    int Start() override;
    void Shutdown() override;
    void Clear() override;
    void Present() override;
    void PresentNow() override;
    int ProcessMessages() override;
    CKitEvents ReadEvents() override;
    // Waits on SDL's event queue (SDL_WaitEventTimeout); the frames that follow start a new
    // schedule, as after the window was hidden.
    bool WaitForEvent(int timeoutMs) override;
    void SetPacing(bool on) override { pacingOn = on; }
    void SetTextInput(bool on) override;

    void DrawImage(int x, int y, int handle, bool transparent) override;
    void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) override;
    void DrawImageRotated(int cx, int cy, double scale, double angle, int handle, bool transparent,
                          bool mirror) override;
    void DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) override;
    void DrawCircle(int cx, int cy, int radius, std::uint32_t colour, bool filled) override;

    int LoadImage(const std::string& path) override;
    int LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h, int* handles) override;
    int ImageSize(int handle, int* width, int* height) const override;

    int MouseButtons() override;
    void ReadKeyboard(std::uint8_t keys[256]) override;

    int LoadSound(const std::string& path, int buffers) override;
    int SetSoundVolume(int volume, int handle) override { return sound.SetVolume(volume, handle); }
    int PlaySound(int handle, int playType, bool fromStart) override { return sound.Play(handle, playType, fromStart); }
    int StopSound(int handle) override { return sound.Stop(handle); }
    void SetMuted(bool on) override {
        muted = on;
        sound.SetMuted(on);
    }
    void SetVolumes(int music, int effects) override {
        CHostKit::SetVolumes(music, effects);
        sound.SetVolumeSteps(musicVolume, effectsVolume);
    }
    void PauseAllSound(bool paused) override { sound.Pause(paused); }

    int CreateFont(const std::string& face, int size, int thickness, int type, int charset, int edgeSize,
                   bool italic) override;
    int SetDefaultFontFace(const std::string& face) override;
    int RegisterFontMemory(const void* bytes, std::size_t count) override;
    void DrawText(int x, int y, const std::string& text, std::uint32_t colour, int font,
                  std::uint32_t edgeColour) override;
    int TextWidth(const std::string& text, int font) override;
    bool FontCanDraw(int font, const std::string& text) override { return fonts.CanDraw(font, sjis.ToUtf8(text)); }

    void ShowMessageBox(const std::string& text, const std::string& caption) override;

    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;
    // Makes the renderer carry out the drawing queued so far, so that timings include it.
    void FlushDrawing() {
        if (renderer) SDL_RenderFlush(renderer);
    }
    bool SaveBackBuffer(const std::string& path) override;

    // --- For tests and benchmarks -----------------------------------------------------------
    CSdlSound& Sound() { return sound; }
    // Strings rasterised since the kit was made; drawing a cached string rasterises nothing.
    long TextRenders() const { return fonts.renders; }
    // How many rendered strings the kit keeps (256 by default; 0 renders every draw afresh).
    void SetTextCacheCapacity(std::size_t strings) { textCache.SetCapacity(strings); }
    std::size_t TextCacheSize() const { return textCache.Size(); }
    // Where a font's glyphs come from: "memory:<n>" for the n-th registered font, a system
    // font file's path, or "" when it has none.
    std::string FontSource(int font) { return fonts.Source(font); }
    // Leaves system fonts out of face lookups, as on a machine that has none; before Start.
    void UseSystemFonts(bool on) { fonts.UseSystemFonts(on); }
    // The window's size in screen coordinates and its drawable size in pixels; false before Start.
    bool WindowSizes(int* width, int* height, int* drawableWidth, int* drawableHeight) const;
    // Copies the back buffer to the window as Present does and reads the window's pixels back
    // (0xRRGGBB, row by row), with its drawable size. False when the read fails.
    bool ReadWindow(std::vector<std::uint32_t>& pixels, int* width, int* height);
    // Whether presents wait for the display's refresh (and the present policy chooses frames).
    bool PresentsOnRefresh() const { return vsyncActive; }
    // Whether the game controller subsystem has been started (after the first presented frame).
    bool GamepadsStarted() const { return gamepads.Started(); }
    // Spoils the renderer's textures as a driver does when it resets them: every target texture's
    // pixels (the back buffer's, the derived pictures') become transparent black, and with device
    // every other texture's too (pictures, text). The kit learns of it only from SDL's event.
    void SpoilTexturesAsAReset(bool device);

protected:
    SDL_Renderer* Renderer() const { return renderer; }
    // The window is a page's canvas (the browser build): it opens at the screen's size in
    // pixels whatever the display's density, is never resized by the kit, and the page scales it.
    bool canvasWindow = false;
    // A source acting as the left button (kSource bits) went down or up.
    void SourceDown(int source);
    // A point of the window (SDL's window coordinates) in the game's picture, -1s outside it.
    void GamePoint(int windowX, int windowY, int& x, int& y) const;
    void SourceUp(int source);
    // The left button's sources: each holds it down, and a press of any counts once.
    static constexpr int kSourceMouse = 1, kSourceSpace = 2, kSourceEnter = 4, kSourceKeypadEnter = 8, kSourcePad = 16,
                         kSourcePage = 32;

private:
    struct CImage {
        int texture = -1;   // index into textures
        SDL_Rect source{};  // the part of the texture this handle draws
    };

    // Where a texture's picture came from, to load it again after the device was reset.
    struct CTextureSource {
        std::string path;
        std::uint32_t transparent = 0;  // the transparent colour it was keyed with
    };

    const CImage* FindImage(int handle) const;
    int AddTexture(SDL_Surface* surface, const std::string& path);
    // Notes that the back buffer was drawn on: a held picture kept before is out of date.
    void Touch() {
        frameUntouched = false;
        heldPictureKept = false;
    }
    // Remakes what a reset of the renderer's targets (or, with device, of all its textures) lost:
    // the derived textures are remade as they are next drawn, the pictures loaded again from their
    // files, the back buffer made again holding the held picture, and the window asked to be
    // presented again.
    void RemakeTextures(bool device);
    // Loads every picture's texture again from its file (after a device reset); a picture that
    // cannot be loaded draws nothing from then on, said on standard error.
    void ReloadPictures();
    // Keeps a copy of the back buffer as it is shown now by PresentNow (a held picture such as the
    // pause, which no later frame draws again), unless the copy is up to date.
    void KeepHeldPicture();
    // Draws the kept held picture back into the back buffer; false when none is kept.
    bool RestoreHeldPicture();
    // The picture at path ready to become a texture: the prefetch's, or read and decoded now.
    // Null (lastLoadFailure set) when it cannot be loaded.
    CSurface PictureForTexture(const std::string& path);
    // Prepares a texture for drawing with the current blend settings and the transparency flag.
    void PrepareTexture(SDL_Texture* texture, bool transparent);
    // Prepares the draw colour and blend for a primitive in the current blend settings.
    void PrepareColour(std::uint32_t colour);
    // The picture scaled to width x height, kept for later draws; nullptr to draw the original.
    SDL_Texture* ScaledTexture(const CImage& image, int width, int height);
    // Rasterises a string into a texture (nullptr in the entry when nothing shows).
    CTextCache::CEntry RenderText(int font, const std::string& text, std::uint32_t colour, std::uint32_t edgeColour);
    // Opens the window at its chosen size and makes the renderer (with vsync where the display
    // has one). False when either fails.
    bool OpenWindow(bool headless);
    // Copies the back buffer, scaled to fit, to the window's next picture (not yet shown).
    void CopyToWindow();
    // The back buffer scaled up by a whole factor with crisp pixels, for a smooth scale of the
    // rest to follow; nullptr when that texture cannot be made.
    SDL_Texture* Upscaled(int factor);
    // Presents on the display's refresh until the present policy has a game frame due.
    void PresentOnRefresh();
    // Notes a present that returned at now; false once presents have been seen not to wait for
    // refreshes, and the kit paces with its own clock from then on.
    bool PresentWaited(double now);
    // Stops waiting for refreshes: from now on the kit's own clock paces the frames.
    void GiveUpVsync();
    // Starts choosing frames afresh: the window changed display, size or visibility.
    void RestartPresentPolicy();
    // Makes the window full screen: SDL's desktop full screen where a window manager does it (or
    // the system itself), else a borderless window covering the display. False, with a message
    // on standard error, when it cannot.
    bool EnterFullScreen();
    // Makes the full-screen window a window again, as it was. False, with a message, when it cannot.
    bool LeaveFullScreen();
    // Presents wait from now until the window system gives the window the size SDL gave it.
    void BeginSettling();
    // Whether the picture can be shown: the window has the size SDL lays it out for (as the
    // windowing system says, where it can be asked), and has kept it over a few black pictures,
    // each presented here in place of the game's. Past the deadline, a refused full screen becomes
    // a window and otherwise SDL takes the window's real size. Asks for a redraw of what was held.
    bool WindowSettled();
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);

    bool windowed = true;
    int requestedScale = 0;            // SetWindowScale's factor, 0 = the largest that fits
    int windowedScale = 1;             // the factor the window's size held when last windowed
    bool covering = false;             // full screen as a borderless window over the display
    SDL_Rect beforeCover{0, 0, 0, 0};  // where the window was before it covered the display
    bool settling = false;             // presents wait for the window system to agree on the window's size
    double settleDeadline = 0.0;       // seconds on the steady clock
    int quietFrames = 0;               // black pictures still to show before the game's, once settled
    bool started = false;
    bool closed = false;
    bool typing = false;  // text input is on
    bool pacingOn = true;
    bool ownsSdl = false;
    std::string title = "Tornelle";
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;
    PictureScaling scaling = PictureScaling::Integer;
    SDL_Texture* upscaled = nullptr;  // Upscaled's texture, upscaledFactor times the picture
    int upscaledFactor = 0;
    std::vector<SDL_Texture*> textures;
    std::vector<CTextureSource> textureSources;  // by texture index
    std::vector<CImage> images;                  // handle h is images[h - kFirstImageHandle]
    CFramePacer pacer;
    CPresentPolicy presentPolicy;
    bool vsyncRenderer = false;  // the renderer was made to present on refreshes
    bool vsyncActive = false;    // ... and its presents have been seen to wait for them
    int quickPresents = 0;       // presents in a row that returned at once
    double quickPresent = 0.0;   // sooner than this (seconds) a present returned at once
    double lastPresentAt = -1.0;
    int framesOwed = 0;  // game frames due before the next refresh; the last one is shown
    int presentedFrames = 0;
    CPressLatch leftLatch;  // presses of the left button and what acts as it
    int heldSources = 0;    // which of them are down, by kSource bit
    CKitEvents events;      // since the last ReadEvents
    CSdlGamepads gamepads;
    CSdlSound sound;
    CAssetPrefetch prefetch;  // stopped before the sound device closes
    CSdlFonts fonts;
    CTextCache textCache;
    CSdlDerivedTextures derived;             // scaled pictures, fill colours, pictures blended over the clear colour
    bool frameUntouched = false;             // nothing drawn since Clear: the back buffer is all clearedWith
    std::vector<std::uint32_t> heldPicture;  // the back buffer as PresentNow last showed it (ARGB)
    bool heldPictureKept = false;            // ... and nothing has been drawn on it since
    std::uint32_t clearedWith = 0;           // the colour of the last Clear
    CSjisConverter sjis;

    static constexpr int kFirstImageHandle = 1;
};
