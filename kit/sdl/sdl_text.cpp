// The SDL kit's fonts and text drawing: Shift-JIS strings converted to UTF-8, rasterised by
// SDL_ttf once and kept as textures in the rendered-string cache.
#include <algorithm>

#include "kit/sdl/sdl_kit.h"

int CSdlKit::CreateFont(const std::string& face, int size, int thickness, int type, int charset, int edgeSize,
                        bool italic) {
    // Every string is converted as code page 932, so the character set asks for nothing more.
    (void)charset;
    return fonts.Create(sjis.ToUtf8(face), size, thickness, type, edgeSize, italic);
}

int CSdlKit::SetDefaultFontFace(const std::string& face) {
    fonts.SetDefaultFace(sjis.ToUtf8(face));
    return 0;
}

int CSdlKit::RegisterFontMemory(const void* bytes, std::size_t count) { return fonts.Register(bytes, count); }

CTextCache::CEntry CSdlKit::RenderText(int font, const std::string& text, std::uint32_t colour,
                                       std::uint32_t edgeColour) {
    CTextCache::CEntry entry;
    SDL_Surface* surface = fonts.Render(font, sjis.ToUtf8(text), colour, edgeColour, &entry.edge);
    if (!surface) return entry;
    // A string wider than the renderer's largest texture keeps its left part, where it starts.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const int maxWidth = info.max_texture_width > 0 ? info.max_texture_width : surface->w;
    const int maxHeight = info.max_texture_height > 0 ? info.max_texture_height : surface->h;
    if (surface->w > maxWidth || surface->h > maxHeight) {
        SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(
            0, std::min(surface->w, maxWidth), std::min(surface->h, maxHeight), 32, SDL_PIXELFORMAT_ARGB8888);
        if (cropped) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface, nullptr, cropped, nullptr);
        }
        SDL_FreeSurface(surface);
        surface = cropped;
        if (!surface) return entry;
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry;
}

void CSdlKit::DrawText(int x, int y, const std::string& text, std::uint32_t colour, int font,
                       std::uint32_t edgeColour) {
    Touch();
    if (!renderer || text.empty() || !fonts.Prepare(font)) return;
    const std::string key = CTextCache::Key(font, fonts.Version(font), colour, edgeColour, text);
    const CTextCache::CEntry* entry = textCache.Find(key);
    CTextCache::CEntry made;
    if (!entry) {
        made = RenderText(font, text, colour, edgeColour);
        entry = &made;
    }
    if (entry->texture) {
        // Text is translucent at its anti-aliased edges; the blend state adds its opacity.
        SDL_SetTextureAlphaMod(entry->texture, static_cast<Uint8>(blendMode == kBlendAlpha ? blendOpacity : 255));
        const SDL_Rect target{x - entry->edge, y - entry->edge, entry->width, entry->height};
        SDL_RenderCopy(renderer, entry->texture, nullptr, &target);
    }
    if (entry == &made && !textCache.Add(key, made) && made.texture) SDL_DestroyTexture(made.texture);
}

int CSdlKit::TextWidth(const std::string& text, int font) { return fonts.Width(font, sjis.ToUtf8(text)); }
