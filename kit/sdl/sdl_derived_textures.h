// Textures the SDL kit derives from what it draws and keeps for later frames: pictures already
// scaled to the size they are drawn at, screen-sized textures of one colour for translucent
// fills, and pictures already blended at an opacity over the clear colour. The software renderer
// scales and blends through slow general paths on every draw; a derived texture turns such a
// draw into a plain copy that takes SDL's fast blitters.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class CSdlDerivedTextures {
public:
    CSdlDerivedTextures() = default;
    ~CSdlDerivedTextures() { Clear(); }
    CSdlDerivedTextures(const CSdlDerivedTextures&) = delete;
    CSdlDerivedTextures& operator=(const CSdlDerivedTextures&) = delete;

    // The part source of texture scaled (nearest neighbour) to width x height pixels, made on
    // first use by drawing it into a texture of its own; the renderer's target is restore to
    // restoreTarget afterwards. Returns nullptr when it cannot be made or the cache is full:
    // the caller then draws the original.
    SDL_Texture* Scaled(SDL_Renderer* renderer, SDL_Texture* restoreTarget, SDL_Texture* texture,
                        const SDL_Rect& source, int width, int height);
    // A texture of screenWidth x screenHeight pixels of one colour (0xRRGGBB) without an alpha
    // channel, made on first use. Returns nullptr when it cannot be made or too many colours are
    // kept already.
    SDL_Texture* Solid(SDL_Renderer* renderer, std::uint32_t colour, int screenWidth, int screenHeight);
    // The part source of texture blended at opacity over a field of colour (0xRRGGBB), as drawing
    // it at that opacity onto a freshly cleared frame gives; made on first use like Scaled.
    // Returns nullptr when it cannot be made or too many are kept already.
    SDL_Texture* OverColour(SDL_Renderer* renderer, SDL_Texture* restoreTarget, SDL_Texture* texture,
                            const SDL_Rect& source, int opacity, std::uint32_t colour);
    // Destroys every derived texture (before the renderer they belong to goes).
    void Clear();
    // Every derived texture kept now (for tests that spoil them as a driver's reset does).
    std::vector<SDL_Texture*> All() const;
    // How many scaled pictures are kept.
    std::size_t ScaledCount() const { return scaled.size(); }

    // The most pixels all scaled pictures together may take (16 MiB of texture memory), and the
    // most fill colours kept.
    static constexpr long kMaxScaledPixels = 4L << 20;
    static constexpr std::size_t kMaxSolidColours = 8;
    static constexpr std::size_t kMaxBlended = 8;

private:
    // (texture, source x, y, w, h, width, height)
    using CKey = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    std::map<CKey, SDL_Texture*> scaled;
    std::map<std::uint32_t, SDL_Texture*> solid;
    // (texture, source x, y, w, h, opacity, colour)
    std::map<std::tuple<SDL_Texture*, int, int, int, int, int, std::uint32_t>, SDL_Texture*> blended;
    long scaledPixels = 0;
};
