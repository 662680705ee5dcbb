// Decoding a PNG that passed the header and chunk checks of kit/picture_file.h, with SDL_image,
// and making the decoded picture ready to become a texture. Safe on any thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"

// An SDL surface that frees itself.
struct CSurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using CSurface = std::unique_ptr<SDL_Surface, CSurfaceFree>;

// Decodes PNG bytes whose header gave width x height. Returns the surface (the caller frees it),
// or null when the decoder refuses the bytes or they decode to another size.
SDL_Surface* DecodePngAtSize(const std::vector<std::uint8_t>& bytes, int width, int height);

// Reads a picture through the file layer and decodes it into ARGB8888, its pixels of exactly
// transparentColour (0xRRGGBB) made fully transparent. Null with *failure set when it cannot.
CSurface DecodePicture(const CFileLayer& files, const std::string& path, std::uint32_t transparentColour,
                       LoadFailure* failure);

// A decoded picture as a texture is made from: one without transparent pixels becomes RGB888,
// a texture without an alpha channel, which the renderer blends at an opacity much faster.
CSurface ReadyForTexture(CSurface picture);

// A picture decoded and made ready for its texture, or why it could not be.
struct CPreparedPicture {
    LoadFailure failure = LoadFailure::None;
    CSurface surface;
};

// DecodePicture, then ReadyForTexture.
CPreparedPicture PreparePicture(const CFileLayer& files, const std::string& path, std::uint32_t transparentColour);
