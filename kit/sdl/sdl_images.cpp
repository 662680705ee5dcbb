// The SDL kit's image loading: PNG bytes from the file layer, decoded by SDL_image, with the
// transparent colour turned into transparent pixels; tiles share one texture.
#include "kit/picture_file.h"
#include "kit/sdl/picture_decode.h"
#include "kit/sdl/sdl_kit.h"

SDL_Surface* CSdlKit::DecodeImage(const std::string& path) {
    if (!renderer) return nullptr;
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
    lastLoadFailure = ReadPictureFile(files, path, bytes, &width, &height);
    if (lastLoadFailure != LoadFailure::None) return nullptr;
    SDL_Surface* decoded = DecodePngAtSize(bytes, width, height);
    if (!decoded) {
        lastLoadFailure = LoadFailure::NotAPicture;
        return nullptr;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!surface) return nullptr;
    // Pixels of exactly the transparent colour become fully transparent.
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & 0xFFFFFF) == transparentColour) row[x] &= 0x00FFFFFF;
    }
    SDL_UnlockSurface(surface);
    return surface;
}

int CSdlKit::AddTexture(SDL_Surface* surface) {
    // A picture without transparent pixels becomes a texture without an alpha channel: blending
    // it at an opacity then takes the renderer's much faster whole-surface path.
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_Surface* solid = opaque ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, solid ? solid : surface);
    if (solid) SDL_FreeSurface(solid);
    if (!texture) return -1;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    textures.push_back(texture);
    return static_cast<int>(textures.size()) - 1;
}

const CSdlKit::CImage* CSdlKit::FindImage(int handle) const {
    const long index = static_cast<long>(handle) - kFirstImageHandle;
    if (index < 0 || index >= static_cast<long>(images.size())) return nullptr;
    return &images[static_cast<std::size_t>(index)];
}

int CSdlKit::LoadImage(const std::string& path) {
    SDL_Surface* surface = DecodeImage(path);
    if (!surface) return -1;
    int texture = AddTexture(surface);
    SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture < 0) return -1;
    images.push_back(CImage{texture, whole});
    return static_cast<int>(images.size()) - 1 + kFirstImageHandle;
}

int CSdlKit::LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h, int* handles) {
    if (count <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0 || count > across * down || !handles) return -1;
    SDL_Surface* surface = DecodeImage(path);
    if (!surface) return -1;
    const bool fits = surface->w >= across * w && surface->h >= down * h;
    if (!fits) lastLoadFailure = LoadFailure::TooSmall;
    int texture = fits ? AddTexture(surface) : -1;
    SDL_FreeSurface(surface);
    if (texture < 0) return -1;
    for (int i = 0; i < count; ++i) {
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
