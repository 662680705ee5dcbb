// Picture files decoded with SDL_image, the decoder the SDL kit draws with, once their header and
// chunks have been checked, and turned into the surfaces the kit's textures are made from.
#include "kit/sdl/picture_decode.h"

#include <SDL_image.h>

#include "kit/picture_file.h"

// Turns PNG bytes into surfaces in stages. This function decodes and insists on the expected size;
// PictureDecodesWhole uses it as a mere test, and DecodePicture feeds it the bytes and size from
// ReadPictureFile, then applies the transparent colour. PreparePicture chains that with
// ReadyForTexture, which drops an alpha channel that isn't needed.
SDL_Surface* DecodePngAtSize(const std::vector<std::uint8_t>& bytes, int width, int height) {
    // Only a PNG whose header promised a size within the bounds reaches the decoder.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream even when decoding fails, so it must not be closed
    // again here.
    SDL_Surface* surface = stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
    if (surface && (surface->w != width || surface->h != height)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

// Pays for a full decode and throws the surface away.
LoadFailure PictureDecodesWhole(const std::vector<std::uint8_t>& bytes, int width, int height) {
    SDL_Surface* surface = DecodePngAtSize(bytes, width, height);
    if (!surface) return LoadFailure::NotAPicture;
    SDL_FreeSurface(surface);
    return LoadFailure::None;
}

CSurface DecodePicture(const CFileLayer& files, const std::string& path, std::uint32_t transparentColour,
                       LoadFailure* failure) {
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
    *failure = ReadPictureFile(files, path, bytes, &width, &height);
    if (*failure != LoadFailure::None) return nullptr;
    CSurface decoded(DecodePngAtSize(bytes, width, height));
    if (!decoded) {
        *failure = LoadFailure::NotAPicture;
        return nullptr;
    }
    // The loops here and in ReadyForTexture read 32-bit pixels with alpha in the top byte,
    // whatever format the PNG decoded to.
    CSurface surface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface) return nullptr;
    // Pixels of exactly the transparent colour become fully transparent.
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may include padding, so the row is found before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        // Alpha is ignored in the comparison and the colour is kept: with 0xFF00FF, 0xFFFF00FF
        // becomes 0x00FF00FF.
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & 0xFFFFFF) == transparentColour) row[x] &= 0x00FFFFFF;
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

// Needs a non-null ARGB8888 surface. The scan stops at the first pixel that isn't fully opaque.
CSurface ReadyForTexture(CSurface picture) {
    bool opaque = true;
    for (int y = 0; y < picture->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                                 y * picture->pitch);
        for (int x = 0; x < picture->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    }
    if (!opaque) return picture;
    CSurface solid(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGB888, 0));
    // If the conversion fails, the ARGB picture still serves.
    return solid ? std::move(solid) : std::move(picture);
}

CPreparedPicture PreparePicture(const CFileLayer& files, const std::string& path, std::uint32_t transparentColour) {
    CPreparedPicture prepared;
    CSurface picture = DecodePicture(files, path, transparentColour, &prepared.failure);
    // ReadyForTexture dereferences its picture, so null must not reach it.
    if (picture) prepared.surface = ReadyForTexture(std::move(picture));
    return prepared;
}
