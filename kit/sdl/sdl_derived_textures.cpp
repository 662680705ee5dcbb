// Scaled pictures and one-colour fill textures kept by the SDL kit for later frames.
#include "kit/sdl/sdl_derived_textures.h"

namespace {
// Draws part source of texture into a new target texture of width x height, first cleared to
// background (0xAARRGGBB), with the blend mode and opacity given; the texture's own settings
// and the renderer's target are restored. Returns nullptr when it cannot be made.
SDL_Texture* DrawInto(SDL_Renderer* renderer, SDL_Texture* restoreTarget, SDL_Texture* texture, const SDL_Rect& source,
                      int width, int height, Uint32 format, std::uint32_t background, SDL_BlendMode mode,
                      Uint8 opacity) {
    SDL_Texture* made = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!made) return nullptr;
    SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureAlphaMod(texture, &alpha);
    bool ok = SDL_SetRenderTarget(renderer, made) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF,
                               (background >> 24) & 0xFF);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureAlphaMod(texture, opacity);
        ok = SDL_RenderCopy(renderer, texture, &source, nullptr) == 0;
        SDL_RenderFlush(renderer);
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetRenderTarget(renderer, restoreTarget);
    if (!ok) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    return made;
}
}  // namespace

SDL_Texture* CSdlDerivedTextures::Scaled(SDL_Renderer* renderer, SDL_Texture* restoreTarget, SDL_Texture* texture,
                                         const SDL_Rect& source, int width, int height) {
    const CKey key{texture, source.x, source.y, source.w, source.h, width, height};
    const auto found = scaled.find(key);
    if (found != scaled.end()) return found->second;

    const long pixels = static_cast<long>(width) * height;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || scaledPixels + pixels > kMaxScaledPixels)
        return nullptr;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    // Copied as it is, alpha and the colour-keyed pixels included, so that drawing the scaled
    // texture blends exactly as drawing the original at that size would.
    SDL_Texture* made =
        DrawInto(renderer, restoreTarget, texture, source, width, height, format, 0, SDL_BLENDMODE_NONE, 255);
    if (!made) return nullptr;
    scaled.emplace(key, made);
    scaledPixels += pixels;
    return made;
}

SDL_Texture* CSdlDerivedTextures::OverColour(SDL_Renderer* renderer, SDL_Texture* restoreTarget, SDL_Texture* texture,
                                             const SDL_Rect& source, int opacity, std::uint32_t colour) {
    colour &= 0xFFFFFF;
    const auto key = std::make_tuple(texture, source.x, source.y, source.w, source.h, opacity, colour);
    const auto found = blended.find(key);
    if (found != blended.end()) return found->second;
    if (blended.size() >= kMaxBlended || source.w <= 0 || source.h <= 0 || source.w > 4096 || source.h > 4096)
        return nullptr;
    // Blended exactly as the draw onto the cleared back buffer (same format) would be.
    SDL_Texture* made = DrawInto(renderer, restoreTarget, texture, source, source.w, source.h, SDL_PIXELFORMAT_ARGB8888,
                                 0xFF000000u | colour, SDL_BLENDMODE_BLEND, static_cast<Uint8>(opacity));
    if (!made) return nullptr;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    blended.emplace(key, made);
    return made;
}

SDL_Texture* CSdlDerivedTextures::Solid(SDL_Renderer* renderer, std::uint32_t colour, int screenWidth,
                                        int screenHeight) {
    colour &= 0xFFFFFF;
    const auto found = solid.find(colour);
    if (found != solid.end()) return found->second;
    if (solid.size() >= kMaxSolidColours) return nullptr;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!made) return nullptr;
    solid.emplace(colour, made);
    return made;
}

void CSdlDerivedTextures::Clear() {
    for (const auto& entry : scaled) SDL_DestroyTexture(entry.second);
    for (const auto& entry : solid) SDL_DestroyTexture(entry.second);
    for (const auto& entry : blended) SDL_DestroyTexture(entry.second);
    scaled.clear();
    solid.clear();
    blended.clear();
    scaledPixels = 0;
}

std::vector<SDL_Texture*> CSdlDerivedTextures::All() const {
    std::vector<SDL_Texture*> all;
    for (const auto& entry : scaled) all.push_back(entry.second);
    for (const auto& entry : solid) all.push_back(entry.second);
    for (const auto& entry : blended) all.push_back(entry.second);
    return all;
}
