// The SDL kit's image loading: pictures decoded ahead by the prefetch or now (kit/sdl/
// picture_decode.h), made into textures; tiles share one texture.
#include "kit/sdl/picture_decode.h"
#include "kit/sdl/sdl_kit.h"

// Turns picture files into textures and hands out image handles, each naming a texture and a
// rectangle of it. Both loaders get a surface from PictureForTexture, pass it to AddTexture, then
// append to images. FindImage maps a handle back to its entry, and ImageSize reads the rectangle's
// size.
CSurface CSdlKit::PictureForTexture(const std::string& path) {
    if (!renderer) return nullptr;
    CPreparedPicture picture;
    if (!prefetch.TakePicture(path, transparentColour, picture))
        picture = PreparePicture(Files(), path, transparentColour);
    lastLoadFailure = picture.failure;
    return std::move(picture.surface);
}

int CSdlKit::AddTexture(SDL_Surface* surface, const std::string& path) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return -1;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    textures.push_back(texture);
    // Pushed together with the texture so that both lists share an index; ReloadPictures relies on
    // that to find each file again.
    textureSources.push_back(CTextureSource{path, transparentColour});
    return static_cast<int>(textures.size()) - 1;
}

const CSdlKit::CImage* CSdlKit::FindImage(int handle) const {
    // Handles start at 1, so 0 and the -1 of a failed load both fall below index 0 and find
    // nothing.
    const long index = static_cast<long>(handle) - kFirstImageHandle;
    if (index < 0 || index >= static_cast<long>(images.size())) return nullptr;
    return &images[static_cast<std::size_t>(index)];
}

int CSdlKit::LoadImage(const std::string& path) {
    CSurface surface = PictureForTexture(path);
    if (!surface) return -1;
    int texture = AddTexture(surface.get(), path);
    SDL_Rect whole{0, 0, surface->w, surface->h};
    if (texture < 0) return -1;
    images.push_back(CImage{texture, whole});
    return static_cast<int>(images.size()) - 1 + kFirstImageHandle;
}

int CSdlKit::LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h, int* handles) {
    if (count <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0 || count > across * down || !handles) return -1;
    CSurface surface = PictureForTexture(path);
    if (!surface) return -1;
    // A picture larger than the grid is accepted; the tiles start at its top left corner.
    const bool fits = surface->w >= across * w && surface->h >= down * h;
    if (!fits) lastLoadFailure = LoadFailure::TooSmall;
    int texture = fits ? AddTexture(surface.get(), path) : -1;
    if (texture < 0) return -1;
    for (int i = 0; i < count; ++i) {
        // Tiles run row by row: with across 4 and 32 x 32 tiles, i = 5 is column 1, row 1, at (32,
        // 32).
        images.push_back(CImage{texture, SDL_Rect{(i % across) * w, (i / across) * h, w, h}});
        handles[i] = static_cast<int>(images.size()) - 1 + kFirstImageHandle;
    }
    return 0;
}

int CSdlKit::ImageSize(int handle, int* width, int* height) const {
    const CImage* image = FindImage(handle);
    if (!image) return -1;
    if (width) *width = image->source.w;
    if (height) *height = image->source.h;
    return 0;
}
