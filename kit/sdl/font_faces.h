// Font faces for the SDL kit's text: fonts registered from memory for this process, the system's
// fonts (kit/sdl/system_fonts.h), and the rule that turns a face name into the font to draw with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a font's glyphs come from: registered bytes or a system font file, and the face index.
struct CFaceSource {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // a registered font, or null
    int registered = 0;  // which registration (from 1) the bytes are, 0 for a system font
    std::string path;    // a system font file
    long index = 0;      // the face within the bytes or the file
    bool Valid() const { return bytes != nullptr || !path.empty(); }
    bool operator==(const CFaceSource& other) const {
        return bytes == other.bytes && path == other.path && index == other.index;
    }
    bool operator!=(const CFaceSource& other) const { return !(*this == other); }
};

class CFontFaces {
public:
    CFontFaces() = default;
    ~CFontFaces() = default;
    CFontFaces(const CFontFaces&) = delete;
    CFontFaces& operator=(const CFontFaces&) = delete;

    // Looks up the system's default Japanese face (none where the system has no fonts the kit
    // can find, as in the browser).
    void FindSystemDefault();
    // Leaves system fonts out of every lookup, as on a machine that has none.
    void UseSystemFonts(bool on) { systemFonts = on; }
    // Registers every face in the bytes (one for a TTF or OTF file, each member of a collection)
    // and keeps a copy of the bytes for as long as the registry lives. Returns the number of
    // faces added, 0 when the bytes are not a font.
    int Register(const void* bytes, std::size_t count);
    // Forgets the registered fonts and the system default, and releases the system's font lookup.
    void Clear();

    // Resolves a face name (UTF-8, compared without regard to ASCII case): a registered font of
    // that family, else a system font of that family, else the most recently registered font,
    // else the face named by fallbackName found the same two ways, else the system default.
    // An empty name goes straight to the system default and then to the most recently
    // registered font. Returns a source that is not Valid when there is no font at all.
    CFaceSource Resolve(const std::string& name, const std::string& fallbackName);
    // True when the face has a glyph with an outline for every code point (spaces and U+FFFD,
    // which stands for bytes that did not convert, are not checked). A font file cut short
    // keeps its character map but loses its outlines: this is what tells.
    static bool HasOutlines(const CFaceSource& source, const std::vector<char32_t>& codePoints);
    // Changes whenever the registry changes, so that fonts resolved earlier look again.
    int Generation() const { return generation; }

private:
    struct CRegistered {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        long index = 0;
        int number = 0;
        std::vector<std::string> families;  // every family name the face carries, all languages
    };

    CFaceSource FromRegistered(const CRegistered& font) const;
    // A registered or system face of exactly this family name, or an invalid source.
    CFaceSource ByFamily(const std::string& name);
    CFaceSource LatestRegistered() const;

    std::vector<CRegistered> registered;
    CFaceSource systemDefault;
    bool systemFonts = true;
    int registrations = 0;
    int generation = 0;
};
