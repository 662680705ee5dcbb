// The SDL kit's drawing: images (plain, stretched, rotated) and primitives, honouring the
// blend mode and opacity set with SetBlend.
#include <algorithm>
#include <cmath>

#include "kit/sdl/sdl_kit.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

std::uint8_t Red(std::uint32_t c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
std::uint8_t Green(std::uint32_t c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
std::uint8_t Blue(std::uint32_t c) { return static_cast<std::uint8_t>(c & 0xFF); }
}  // namespace

void CSdlKit::PrepareTexture(SDL_Texture* texture, bool transparent) {
    if (blendMode == kBlendAlpha) {
        // A texture without an alpha channel at full opacity simply covers what is under it;
        // asked to blend it, the software renderer takes a slow general path (3 ms a screen).
        Uint32 format = 0;
        const bool covers = blendOpacity >= 255 && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 &&
                            !SDL_ISPIXELFORMAT_ALPHA(format);
        SDL_SetTextureBlendMode(texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(blendOpacity));
    } else {
        // Without the transparency flag every pixel is copied, the transparent colour included.
        SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

void CSdlKit::PrepareColour(std::uint32_t colour) {
    if (blendMode == kBlendAlpha) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Red(colour), Green(colour), Blue(colour), static_cast<Uint8>(blendOpacity));
    } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Red(colour), Green(colour), Blue(colour), 255);
    }
}

void CSdlKit::DrawImage(int x, int y, int handle, bool transparent) {
    const CImage* image = FindImage(handle);
    if (!image || !renderer) return;
    SDL_Texture* texture = textures[image->texture];
    const bool onClearFrame = frameUntouched;
    Touch();
    if (onClearFrame && blendMode == kBlendAlpha) {
        // The first picture of a frame blended at an opacity (the play screen's background)
        // blends with nothing but the clear colour: the same result every frame, blended once.
        if (SDL_Texture* blended =
                derived.OverColour(renderer, backBuffer, texture, image->source, blendOpacity, clearedWith)) {
            SDL_Rect target{x, y, image->source.w, image->source.h};
            SDL_RenderCopy(renderer, blended, nullptr, &target);
            return;
        }
    }
    PrepareTexture(texture, transparent);
    SDL_Rect target{x, y, image->source.w, image->source.h};
    SDL_RenderCopy(renderer, texture, &image->source, &target);
}

void CSdlKit::DrawImageStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) {
    Touch();
    const CImage* image = FindImage(handle);
    if (!image || !renderer) return;
    SDL_Texture* texture = textures[image->texture];
    SDL_Rect target{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    SDL_RendererFlip flip =
        static_cast<SDL_RendererFlip>((x2 < x1 ? SDL_FLIP_HORIZONTAL : 0) | (y2 < y1 ? SDL_FLIP_VERTICAL : 0));
    if (SDL_Texture* sized = ScaledTexture(*image, target.w, target.h)) {
        PrepareTexture(sized, transparent);
        SDL_RenderCopyEx(renderer, sized, nullptr, &target, 0.0, nullptr, flip);
        return;
    }
    PrepareTexture(texture, transparent);
    SDL_RenderCopyEx(renderer, texture, &image->source, &target, 0.0, nullptr, flip);
}

void CSdlKit::DrawImageRotated(int cx, int cy, double scale, double angle, int handle, bool transparent, bool mirror) {
    Touch();
    const CImage* image = FindImage(handle);
    if (!image || !renderer) return;
    SDL_Texture* texture = textures[image->texture];
    const SDL_Rect* source = &image->source;
    const double w = image->source.w * scale;
    const double h = image->source.h * scale;
    // At a whole-pixel size the picture is scaled once and kept; only the turn is left per draw.
    if (w == std::floor(w) && h == std::floor(h) && w < 1e6 && h < 1e6) {
        if (SDL_Texture* sized = ScaledTexture(*image, static_cast<int>(w), static_cast<int>(h))) {
            texture = sized;
            source = nullptr;
        }
    }
    PrepareTexture(texture, transparent);
    SDL_FRect target{static_cast<float>(cx - w / 2.0), static_cast<float>(cy - h / 2.0), static_cast<float>(w),
                     static_cast<float>(h)};
    // A whole number of turns (such as 4π after a spin) is drawn as no turn: the same picture
    // without the renderer's slow rotation.
    const double turns = angle / (2.0 * kPi);
    if (std::fabs(turns - std::round(turns)) < 1e-9 && !mirror) {
        SDL_RenderCopyF(renderer, texture, source, &target);
        return;
    }
    // SDL turns clockwise for a positive angle in degrees, as the kit's radians do on screen.
    SDL_RenderCopyExF(renderer, texture, source, &target, angle * 180.0 / kPi, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

SDL_Texture* CSdlKit::ScaledTexture(const CImage& image, int width, int height) {
    if (width == image.source.w && height == image.source.h) return nullptr;  // nothing to scale
    return derived.Scaled(renderer, backBuffer, textures[image.texture], image.source, width, height);
}

void CSdlKit::DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) {
    Touch();
    if (!renderer) return;
    SDL_Rect rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    if (rect.w == 0 || rect.h == 0) return;
    if (filled && blendMode == kBlendAlpha) {
        // A translucent fill is a copy of a one-colour texture at the opacity: the software
        // renderer blends that with its fast whole-surface path, a filled rectangle pixel by pixel.
        const SDL_Rect screen{0, 0, kScreenWidth, kScreenHeight};
        SDL_Rect visible;
        if (!SDL_IntersectRect(&rect, &screen, &visible)) return;
        if (SDL_Texture* fill = derived.Solid(renderer, colour, kScreenWidth, kScreenHeight)) {
            PrepareTexture(fill, false);
            SDL_RenderCopy(renderer, fill, &visible, &visible);
            return;
        }
    }
    PrepareColour(colour);
    if (filled)
        SDL_RenderFillRect(renderer, &rect);
    else
        SDL_RenderDrawRect(renderer, &rect);
}

void CSdlKit::DrawCircle(int cx, int cy, int radius, std::uint32_t colour, bool filled) {
    Touch();
    if (!renderer || radius < 0) return;
    PrepareColour(colour);
    if (filled) {
        // One span per row, so no pixel is blended twice.
        std::vector<SDL_Rect> spans;
        spans.reserve(static_cast<std::size_t>(2 * radius + 1));
        for (int dy = -radius; dy <= radius; ++dy) {
            int dx = static_cast<int>(std::sqrt(static_cast<double>(radius) * radius - static_cast<double>(dy) * dy));
            spans.push_back(SDL_Rect{cx - dx, cy + dy, 2 * dx + 1, 1});
        }
        SDL_RenderFillRects(renderer, spans.data(), static_cast<int>(spans.size()));
        return;
    }
    // Midpoint circle; the points where octants meet are listed once.
    std::vector<SDL_Point> points;
    int x = radius, y = 0, error = 1 - radius;
    while (x >= y) {
        const SDL_Point octants[8] = {{cx + x, cy + y}, {cx + y, cy + x}, {cx - y, cy + x}, {cx - x, cy + y},
                                      {cx - x, cy - y}, {cx - y, cy - x}, {cx + y, cy - x}, {cx + x, cy - y}};
        points.insert(points.end(), octants, octants + 8);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
    std::sort(points.begin(), points.end(),
              [](const SDL_Point& a, const SDL_Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const SDL_Point& a, const SDL_Point& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size()));
}
