// The SDL kit's fonts with SDL_ttf. A font of size N is opened at the point size whose line
// (ascent + descent) is N pixels tall, so that rows N pixels apart never overlap; for Japanese
// faces, whose em box is the whole line, that makes a kanji N pixels tall.
#include "kit/sdl/sdl_fonts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kit/kit.h"
#include "kit/utf8.h"

namespace {
// Thickness runs 0 to 9 like a weight in hundreds; 7 and more is bold. The regular weight of
// the face serves every thinner request, as faces rarely come in lighter weights.
constexpr int kBoldThickness = 7;

// Blends two ARGB pixels whose colours are not premultiplied by alpha. White at alpha 128 over
// opaque black gives keep = 255 * 127 / 255 = 127, an alpha of 255 and channels of 255 * 128 / 255
// = 128.
std::uint32_t Over(std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t ta = top >> 24;
    if (ta == 255) return top;
    if (ta == 0) return bottom;
    const std::uint32_t ba = bottom >> 24;
    const std::uint32_t keep = ba * (255 - ta) / 255;  // how much of the bottom shows through
    const std::uint32_t oa = ta + keep;
    std::uint32_t out = oa << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t tc = (top >> shift) & 0xFF, bc = (bottom >> shift) & 0xFF;
        // The divisor is at least ta, which is not 0 here, and the weights ta and keep add up to
        // oa, so a channel stays within 255 and cannot spill into its neighbour.
        out |= ((tc * ta + bc * keep) / oa) << shift;
    }
    return out;
}

std::uint32_t* Row(SDL_Surface* surface, int y) {
    // The pitch counts bytes and may include padding, so the offset is added before the cast to
    // 32-bit pixels.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
}

// Turns SDL_ttf's output (ARGB for blended text, palette indices for solid text) into ARGB.
SDL_Surface* ToArgb(SDL_Surface* rendered) {
    // Ownership of the rendered surface passes in here: it is either handed back as it is or freed
    // below, so the caller keeps only the returned pointer, which is null when no ARGB surface
    // could be made.
    if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, rendered->w, rendered->h, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Palette* palette = rendered->format->palette;
    if (argb && palette && rendered->format->BitsPerPixel == 8) {
        Uint32 key = 0;
        const bool keyed = SDL_GetColorKey(rendered, &key) == 0;
        for (int y = 0; y < rendered->h; ++y) {
            const auto* in = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
            std::uint32_t* out = Row(argb, y);
            for (int x = 0; x < rendered->w; ++x) {
                const std::uint8_t index = in[x];
                // Pixels of the colour key are the background and become fully transparent; an
                // index past the palette does too, rather than reading beyond its colours.
                if ((keyed && index == key) || index >= palette->ncolors) {
                    out[x] = 0;
                    continue;
                }
                const SDL_Color& c = palette->colors[index];
                out[x] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            }
        }
    } else if (argb) {
        // The conversion allocates its own surface, so the blank one goes first.
        SDL_FreeSurface(argb);
        argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    SDL_FreeSurface(rendered);
    return argb;
}
}  // namespace

bool CSdlFonts::Open() {
    // A repeated call must not reach TTF_Init again, because Close calls TTF_Quit just once.
    if (open) return true;
    if (TTF_Init() != 0) return false;
    open = true;
    faces.FindSystemDefault();
    return true;
}

void CSdlFonts::Close() {
    // A CFont does not close its SDL_ttf fonts when destroyed, so this must come before the list
    // is cleared, and before TTF_Quit.
    for (auto& font : fonts) CloseGlyphs(*font);
    fonts.clear();
    faces.Clear();
    defaultFace.clear();
    if (open) TTF_Quit();
    open = false;
}

CSdlFonts::CFont* CSdlFonts::Find(int font) {
    const long index = static_cast<long>(font) - kFirstHandle;
    if (index < 0 || index >= static_cast<long>(fonts.size())) return nullptr;
    return fonts[static_cast<std::size_t>(index)].get();
}

const CSdlFonts::CFont* CSdlFonts::Find(int font) const { return const_cast<CSdlFonts*>(this)->Find(font); }

int CSdlFonts::Create(const std::string& face, int size, int thickness, int type, int edgeSize, bool italic) {
    // Only the request is recorded here. The face is looked up and opened by Prepare, so a handle
    // is returned even for a face that cannot be found.
    if (!open || size < 1 || size > kMaxFontSize) return -1;
    auto font = std::make_unique<CFont>();
    font->face = face.empty() ? defaultFace : face;
    font->size = size;
    font->type = type;
    // A negative edge becomes 1 and a large one kMaxEdge; 0 stays 0, and Prepare then opens no
    // outline.
    font->edgeSize = edgeSize < 0 ? 1 : (edgeSize > kMaxEdge ? kMaxEdge : edgeSize);
    font->style = (thickness >= kBoldThickness ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    fonts.push_back(std::move(font));
    // Fonts are only appended until Close, so a handle keeps its meaning: the first font gets 1 -
    // 1 + 1 = 1.
    return static_cast<int>(fonts.size()) - 1 + kFirstHandle;
}

TTF_Font* CSdlFonts::OpenSized(const CFaceSource& source, int size) const {
    TTF_Font* font = nullptr;
    if (source.bytes) {
        // SDL_RWFromConstMem takes its size as an int.
        if (source.bytes->size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
        // SDL_ttf reads glyphs from these bytes for as long as the font is open; the source's
        // shared pointer, kept with the font, keeps them alive.
        SDL_RWops* stream = SDL_RWFromConstMem(source.bytes->data(), static_cast<int>(source.bytes->size()));
        // The argument 1 makes SDL_ttf close the stream itself, also when opening fails.
        if (stream) font = TTF_OpenFontIndexRW(stream, 1, size, source.index);
    } else if (!source.path.empty()) {
        font = TTF_OpenFontIndex(source.path.c_str(), size, source.index);
    }
    if (!font) return nullptr;
    const int height = TTF_FontHeight(font);
    if (height > 0 && height != size) {
        int points = static_cast<int>(std::lround(static_cast<double>(size) * size / height));
        if (points < 1) points = 1;
        TTF_SetFontSize(font, points);
        while (points > 1 && TTF_FontHeight(font) > size) TTF_SetFontSize(font, --points);
    }
    return font;
}

void CSdlFonts::CloseGlyphs(CFont& font) {
    if (font.glyphs) TTF_CloseFont(font.glyphs);
    if (font.outline) TTF_CloseFont(font.outline);
    font.glyphs = font.outline = nullptr;
}

bool CSdlFonts::Prepare(int handle) {
    CFont* font = Find(handle);
    if (!font) return false;
    // A failure is remembered as well: a font without glyphs is not looked up again until the
    // registry's generation changes.
    if (font->generation == faces.Generation()) return font->glyphs != nullptr;
    font->generation = faces.Generation();
    CFaceSource source = faces.Resolve(font->face, defaultFace);
    // The new generation resolved to the same source, so the open glyphs and the version stand and
    // strings already rendered remain good.
    if (font->glyphs && source == font->source) return true;
    CloseGlyphs(*font);
    font->source = source;
    // Raised before the failure returns below, since the old glyphs are closed by now whether or
    // not new ones open.
    ++font->version;
    if (!source.Valid()) return false;
    font->glyphs = OpenSized(source, font->size);
    if (!font->glyphs) return false;
    TTF_SetFontStyle(font->glyphs, font->style);
    if ((font->type & kFontEdge) && font->edgeSize > 0) {
        // The outline is a setting of the whole TTF_Font, so the edge needs a second one beside
        // the plain glyphs. If it cannot be opened the font still counts as prepared, and Render
        // draws without an edge.
        font->outline = OpenSized(source, font->size);
        if (font->outline) {
            TTF_SetFontStyle(font->outline, font->style);
            TTF_SetFontOutline(font->outline, font->edgeSize);
        }
    }
    return true;
}

int CSdlFonts::Version(int font) const {
    // Reads the count without preparing the font, so newly registered faces show in it only after
    // Prepare has run.
    const CFont* found = Find(font);
    return found ? found->version : -1;
}

SDL_Surface* CSdlFonts::RenderLayer(TTF_Font* font, bool antialias, const std::string& utf8, std::uint32_t colour) {
    // The colour is read as 0xRRGGBB; its top byte is ignored and the text is drawn opaque.
    const SDL_Color c{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                      static_cast<Uint8>(colour & 0xFF), 255};
    SDL_Surface* rendered =
        antialias ? TTF_RenderUTF8_Blended(font, utf8.c_str(), c) : TTF_RenderUTF8_Solid(font, utf8.c_str(), c);
    return rendered ? ToArgb(rendered) : nullptr;
}

SDL_Surface* CSdlFonts::Render(int handle, const std::string& utf8, std::uint32_t colour, std::uint32_t edgeColour,
                               int* edge) {
    *edge = 0;
    CFont* font = Find(handle);
    // Render does not call Prepare itself: a font not yet prepared has no glyphs and yields
    // nothing.
    if (!font || !font->glyphs || utf8.empty()) return nullptr;
    ++renders;
    const bool antialias = (font->type & kFontAntialias) != 0;
    SDL_Surface* glyphs = RenderLayer(font->glyphs, antialias, utf8, colour);
    if (!glyphs || !font->outline) return glyphs;
    SDL_Surface* out = RenderLayer(font->outline, antialias, utf8, edgeColour);
    // Without the outline the plain glyphs are returned, and the edge stays 0 to match their
    // unshifted origin.
    if (!out) return glyphs;
    // The outline surface is the text's size plus the edge on every side; the glyphs go over it.
    const int e = font->edgeSize;
    // With an edge of 2, glyph pixel (0, 0) lands on (2, 2) of the outline surface; the bounds
    // checks cut off whatever would fall outside it.
    for (int y = 0; y < glyphs->h && y + e < out->h; ++y) {
        const std::uint32_t* top = Row(glyphs, y);
        std::uint32_t* bottom = Row(out, y + e);
        for (int x = 0; x < glyphs->w && x + e < out->w; ++x) bottom[x + e] = Over(top[x], bottom[x + e]);
    }
    SDL_FreeSurface(glyphs);
    *edge = e;
    return out;
}

int CSdlFonts::Width(int handle, const std::string& utf8) {
    // Prepare fails both for a bad handle and for a font with no usable face; Find tells them
    // apart, giving -1 and 0.
    if (!Prepare(handle)) return Find(handle) ? 0 : -1;
    int w = 0, h = 0;
    // The plain glyphs are measured, so the edge adds nothing to the width.
    if (utf8.empty() || TTF_SizeUTF8(Find(handle)->glyphs, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool CSdlFonts::CanDraw(int handle, const std::string& utf8) {
    if (!Prepare(handle)) return false;
    // The distinct code points of the text.
    std::vector<char32_t> codePoints = CodePoints(utf8);
    // std::unique drops only neighbouring duplicates, hence the sort: "abca" becomes a, a, b, c
    // and then a, b, c.
    std::sort(codePoints.begin(), codePoints.end());
    codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
    return CFontFaces::HasOutlines(Find(handle)->source, codePoints);
}

std::string CSdlFonts::Source(int handle) {
    if (!Prepare(handle)) return "";
    const CFaceSource& source = Find(handle)->source;
    // Bytes take precedence over a path, as they do in OpenSized.
    return source.bytes ? "memory:" + std::to_string(source.registered) : source.path;
}
