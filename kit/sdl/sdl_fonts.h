// The SDL kit's fonts: the fonts the game creates, opened with SDL_ttf from the face they resolve
// to, and the rendering of a string (UTF-8) into a surface, with its edge beneath.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/font_faces.h"

class CSdlFonts {
public:
    CSdlFonts() = default;
    ~CSdlFonts() { Close(); }
    CSdlFonts(const CSdlFonts&) = delete;
    CSdlFonts& operator=(const CSdlFonts&) = delete;

    // Starts SDL_ttf and finds the system's default face. Returns false when SDL_ttf cannot start
    // (fonts then cannot be created and text draws nothing).
    bool Open();
    // Closes every font and forgets the registered faces. Safe to call more than once.
    void Close();

    // Creates a font (face as UTF-8; empty asks for the default face as it is now). Returns its
    // handle, -1 when the fonts are not open or the size is not 1 to kMaxFontSize pixels.
    int Create(const std::string& face, int size, int thickness, int type, int edgeSize, bool italic);
    // Sets the face (UTF-8) that fonts created later without a face use; empty restores the
    // system default.
    void SetDefaultFace(const std::string& face) { defaultFace = face; }
    int Register(const void* bytes, std::size_t count) { return faces.Register(bytes, count); }
    void UseSystemFonts(bool on) { faces.UseSystemFonts(on); }

    // Makes sure a font has its glyphs open, looking its face up again when fonts were
    // registered since. Returns false for a bad handle or a font with no face to draw with.
    bool Prepare(int font);
    // Changes whenever a font's glyphs are reopened: rendered strings keyed by it go stale.
    int Version(int font) const;
    // Renders a prepared font's text in colour, with its edge in edgeColour, into a new ARGB
    // surface whose (edge, edge) pixel is the text's top-left point. Returns nullptr when nothing
    // shows (an empty text, a bad handle); the caller frees the surface.
    SDL_Surface* Render(int font, const std::string& utf8, std::uint32_t colour, std::uint32_t edgeColour, int* edge);
    // The advance width in pixels of a prepared font's text, -1 for a bad handle.
    int Width(int font, const std::string& utf8);
    // True when a font's face draws every character of the UTF-8 text (see
    // CFontFaces::HasOutlines); false for a bad handle or a font without a face.
    bool CanDraw(int font, const std::string& utf8);
    // Where a font's glyphs come from: "memory:<n>" for the n-th registered font, a system
    // font's file path, or "" when it has none.
    std::string Source(int font);

    // Strings rendered since the fonts opened.
    long renders = 0;

    static constexpr int kMaxEdge = 16;

private:
    struct CFont {
        std::string face;  // the face name asked for (UTF-8), the default face's when none
        int size = 0, type = 0, edgeSize = 1, style = TTF_STYLE_NORMAL;
        int generation = -1;  // the registry generation it was resolved in
        int version = 0;
        CFaceSource source;
        TTF_Font* glyphs = nullptr;
        TTF_Font* outline = nullptr;  // the same face with an outline, for fonts with an edge
    };

    CFont* Find(int font);
    const CFont* Find(int font) const;
    // Opens the face at the point size whose line (ascent + descent) is size pixels tall.
    TTF_Font* OpenSized(const CFaceSource& source, int size) const;
    void CloseGlyphs(CFont& font);
    SDL_Surface* RenderLayer(TTF_Font* font, bool antialias, const std::string& utf8, std::uint32_t colour);

    bool open = false;
    CFontFaces faces;
    std::string defaultFace;
    std::vector<std::unique_ptr<CFont>> fonts;  // handle h is fonts[h - kFirstHandle]

    static constexpr int kFirstHandle = 1;
};
