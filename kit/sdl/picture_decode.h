// Decoding a PNG that passed the header and chunk checks of kit/picture_file.h, with SDL_image.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Decodes PNG bytes whose header gave width x height. Returns the surface (the caller frees it),
// or null when the decoder refuses the bytes or they decode to another size.
SDL_Surface* DecodePngAtSize(const std::vector<std::uint8_t>& bytes, int width, int height);
