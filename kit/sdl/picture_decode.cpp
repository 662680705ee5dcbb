// Picture files checked by decoding them with SDL_image, the decoder the SDL kit draws with.
#include "kit/picture_file.h"

#include <SDL_image.h>

LoadFailure ReadPictureSize(const std::vector<std::uint8_t>& bytes, int* width, int* height) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return LoadFailure::NotAPicture;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) return LoadFailure::NotAPicture;
    *width = surface->w;
    *height = surface->h;
    SDL_FreeSurface(surface);
    return LoadFailure::None;
}
