// Picture files decoded with SDL_image, the decoder the SDL kit draws with, once their header and
// chunks have been checked.
#include "kit/sdl/picture_decode.h"

#include <SDL_image.h>

#include "kit/picture_file.h"

SDL_Surface* DecodePngAtSize(const std::vector<std::uint8_t>& bytes, int width, int height) {
    // Only a PNG whose header promised a size within the bounds reaches the decoder.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
    if (surface && (surface->w != width || surface->h != height)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

LoadFailure PictureDecodesWhole(const std::vector<std::uint8_t>& bytes, int width, int height) {
    SDL_Surface* surface = DecodePngAtSize(bytes, width, height);
    if (!surface) return LoadFailure::NotAPicture;
    SDL_FreeSurface(surface);
    return LoadFailure::None;
}
