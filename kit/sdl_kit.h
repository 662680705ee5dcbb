// The real kit on SDL2: a window with a 640 x 480 back buffer, the SDL renderer, and images
// decoded by SDL_image. Only kit/ includes this header; tests use it to read pixels back.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/pacer.h"

class CSdlKit : public CKit {
public:
    CSdlKit();
    ~CSdlKit() override;

    void SetWindowed(bool windowed) override { this->windowed = windowed; }
    void SetWindowTitle(const std::string& title) override;
    int Start() override;
    void Shutdown() override;
    void Clear() override;
    void Present() override;
    int ProcessMessages() override;
    void SetPacing(bool on) override { pacingOn = on; }

    void DrawImage(int x, int y, int handle, bool transparent) override;
    void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) override;
    void DrawImageRotated(int cx, int cy, double scale, double angle, int handle, bool transparent,
                          bool mirror) override;
    void DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) override;
    void DrawCircle(int cx, int cy, int radius, std::uint32_t colour, bool filled) override;

    int LoadImage(const std::string& path) override;
    int LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h,
                       int* handles) override;
    int ImageSize(int handle, int* width, int* height) const override;

    int MouseButtons() override;
    void ReadKeyboard(std::uint8_t keys[256]) override;

    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;
    bool SaveBackBuffer(const std::string& path) override;

protected:
    SDL_Renderer* Renderer() const { return renderer; }

private:
    struct CImage {
        int texture = -1;    // index into textures
        SDL_Rect source{};   // the part of the texture this handle draws
    };

    const CImage* FindImage(int handle) const;
    int AddTexture(SDL_Surface* surface);
    SDL_Surface* DecodeImage(const std::string& path);
    // Prepares a texture for drawing with the current blend settings and the transparency flag.
    void PrepareTexture(SDL_Texture* texture, bool transparent);
    // Prepares the draw colour and blend for a primitive in the current blend settings.
    void PrepareColour(std::uint32_t colour);

    bool windowed = true;
    bool started = false;
    bool closed = false;
    bool pacingOn = true;
    bool ownsSdl = false;
    std::string title = "Tornelle";
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<CImage> images;  // handle h is images[h - kFirstImageHandle]
    CFramePacer pacer;

    static constexpr int kFirstImageHandle = 1;
};
