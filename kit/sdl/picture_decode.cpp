// Picture files checked from their header, then decoded with SDL_image, the decoder the SDL kit
// draws with.
#include "kit/picture_file.h"

#include <SDL_image.h>

LoadFailure ReadPictureSize(const std::vector<std::uint8_t>& bytes, int* width, int* height) {
    int w = 0, h = 0;
    LoadFailure header = ReadPngHeader(bytes.data(), bytes.size(), &w, &h);
    if (header == LoadFailure::None) header = CheckPngChunks(bytes.data(), bytes.size());
    if (header != LoadFailure::None) return header;
    if (bytes.size() > static_cast<std::size_t>(kMaxPictureFileBytes)) return LoadFailure::TooLarge;
    // Only a PNG whose header promised a size within the bounds reaches the decoder.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
    if (!surface) return LoadFailure::NotAPicture;
    const bool same = surface->w == w && surface->h == h;
    SDL_FreeSurface(surface);
    if (!same) return LoadFailure::NotAPicture;
    *width = w;
    *height = h;
    return LoadFailure::None;
}
