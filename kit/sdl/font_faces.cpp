// Face registration and resolution. Registered fonts are read with FreeType and known by every
// family name they carry (a Japanese face usually has an English and a Japanese one); system
// fonts come from kit/sdl/system_fonts.h.
#include "kit/sdl/font_faces.h"

#include "kit/sdl/system_fonts.h"

namespace {
// Family names compared without regard to ASCII case.
bool SameFamily(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

void CFontFaces::FindSystemDefault() { systemDefault = systemFonts ? FindSystemJapaneseFace() : CFaceSource(); }

int CFontFaces::Register(const void* bytes, std::size_t count) {
    if (!bytes || count == 0) return 0;
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(static_cast<const std::uint8_t*>(bytes),
                                                                  static_cast<const std::uint8_t*>(bytes) + count);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 0;
    long faces = 0;
    FT_Face face = nullptr;
    // Face index -1 only asks how many faces the bytes hold.
    if (FT_New_Memory_Face(library, copy->data(), static_cast<FT_Long>(copy->size()), -1, &face) == 0) {
        faces = face->num_faces;
        FT_Done_Face(face);
    }
    int added = 0;
    for (long i = 0; i < faces; ++i) {
        if (FT_New_Memory_Face(library, copy->data(), static_cast<FT_Long>(copy->size()), i, &face) != 0) continue;
        // Only scalable faces can be drawn at any size.
        if (FT_IS_SCALABLE(face)) {
            registered.push_back(CRegistered{copy, i, ++registrations, NameTableFamilies(face)});
            ++added;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (added > 0) ++generation;
    return added;
}

void CFontFaces::Clear() {
    registered.clear();
    systemDefault = CFaceSource();
    registrations = 0;
    ++generation;
    ReleaseSystemFonts();
}

CFaceSource CFontFaces::FromRegistered(const CRegistered& font) const {
    CFaceSource source;
    source.bytes = font.bytes;
    source.registered = font.number;
    source.index = font.index;
    return source;
}

CFaceSource CFontFaces::LatestRegistered() const {
    return registered.empty() ? CFaceSource() : FromRegistered(registered.back());
}

CFaceSource CFontFaces::ByFamily(const std::string& name) {
    // The most recent registration of a family wins, as a newer font replaces an older one.
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        for (const std::string& family : it->families)
            if (SameFamily(name, family)) return FromRegistered(*it);
    return systemFonts ? FindSystemFace(name) : CFaceSource();
}

CFaceSource CFontFaces::Resolve(const std::string& name, const std::string& fallbackName) {
    if (name.empty()) return systemDefault.Valid() ? systemDefault : LatestRegistered();
    CFaceSource source = ByFamily(name);
    if (!source.Valid()) source = LatestRegistered();
    if (!source.Valid() && !fallbackName.empty() && fallbackName != name) source = ByFamily(fallbackName);
    if (!source.Valid()) source = systemDefault;
    return source;
}

bool CFontFaces::HasOutlines(const CFaceSource& source, const std::vector<char32_t>& codePoints) {
    if (!source.Valid()) return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    const FT_Error opened = source.bytes
                                ? FT_New_Memory_Face(library, source.bytes->data(),
                                                     static_cast<FT_Long>(source.bytes->size()), source.index, &face)
                                : FT_New_Face(library, source.path.c_str(), source.index, &face);
    bool all = opened == 0;
    for (std::size_t i = 0; all && i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (c <= 0x20 || c == 0x3000 || c == 0xA0 || c == 0xFFFD) continue;
        // Unscaled and unhinted: only whether the outline is there, not how it looks.
        all = FT_Load_Char(face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
              face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
    }
    if (opened == 0) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return all;
}
