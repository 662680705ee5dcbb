// The SDL kit after the renderer lost its textures: Direct3D resets its device when the window is
// resized or switched to or from full screen, which empties every target texture (SDL then sends
// SDL_RENDER_TARGETS_RESET) or, when the device itself is lost, every texture
// (SDL_RENDER_DEVICE_RESET). Whatever was lost is made again here.
#include <cstdio>

#include "kit/sdl/picture_decode.h"
#include "kit/sdl/sdl_kit.h"

void CSdlKit::RemakeTextures(bool device) {
    if (!renderer) return;
    // Scaled and blended pictures are target textures: made again from the pictures when next
    // drawn. The upscaled picture is redrawn at every present.
    derived.Clear();
    if (upscaled) SDL_DestroyTexture(upscaled);
    upscaled = nullptr;
    upscaledFactor = 0;
    if (device) {
        textCache.Clear();
        ReloadPictures();
        if (backBuffer) SDL_DestroyTexture(backBuffer);
        backBuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScreenWidth,
                                       kScreenHeight);
        if (backBuffer)
            SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
        else
            std::fprintf(stderr, "tornelle: cannot make the picture again after the graphics device was reset: %s\n",
                         SDL_GetError());
    }
    SDL_SetRenderTarget(renderer, backBuffer);
    // A frame in play is drawn again whole; a held one (the pause) has only the kept copy.
    if (!RestoreHeldPicture()) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    events.redrawNeeded = true;
}

void CSdlKit::ReloadPictures() {
    for (std::size_t i = 0; i < textures.size(); ++i) {
        if (textures[i]) SDL_DestroyTexture(textures[i]);
        textures[i] = nullptr;
        const CPreparedPicture picture = PreparePicture(Files(), textureSources[i].path, textureSources[i].transparent);
        if (picture.surface) textures[i] = SDL_CreateTextureFromSurface(renderer, picture.surface.get());
        if (textures[i]) {
            SDL_SetTextureScaleMode(textures[i], SDL_ScaleModeNearest);
        } else {
            std::fprintf(stderr,
                         "tornelle: cannot load %s again after the graphics device was reset; the game goes on "
                         "without it\n",
                         textureSources[i].path.c_str());
        }
    }
}

void CSdlKit::KeepHeldPicture() {
    if (heldPictureKept || !backBuffer) return;
    heldPicture.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    SDL_SetRenderTarget(renderer, backBuffer);
    heldPictureKept =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, heldPicture.data(), kScreenWidth * 4) == 0;
}

bool CSdlKit::RestoreHeldPicture() {
    if (!heldPictureKept || !backBuffer) return false;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kScreenWidth, kScreenHeight);
    bool restored = copy && SDL_UpdateTexture(copy, nullptr, heldPicture.data(), kScreenWidth * 4) == 0;
    if (restored) {
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer, backBuffer);
        restored = SDL_RenderCopy(renderer, copy, nullptr, nullptr) == 0;
    }
    if (copy) SDL_DestroyTexture(copy);
    return restored;
}

void CSdlKit::SpoilTexturesAsAReset(bool device) {
    if (!renderer) return;
    std::vector<SDL_Texture*> all = derived.All();
    all.push_back(backBuffer);
    all.push_back(upscaled);
    if (device) {
        all.insert(all.end(), textures.begin(), textures.end());
        const std::vector<SDL_Texture*> text = textCache.Textures();
        all.insert(all.end(), text.begin(), text.end());
    }
    for (SDL_Texture* texture : all) {
        int access = 0, width = 0, height = 0;
        if (!texture || SDL_QueryTexture(texture, nullptr, &access, &width, &height) != 0) continue;
        if (access == SDL_TEXTUREACCESS_TARGET) {
            SDL_SetRenderTarget(renderer, texture);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
        } else if (device) {
            const std::vector<std::uint32_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                                   0);
            SDL_UpdateTexture(texture, nullptr, zeros.data(), width * 4);
        }
    }
    SDL_SetRenderTarget(renderer, backBuffer);
}
