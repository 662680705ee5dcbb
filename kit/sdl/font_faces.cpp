// Face registration and resolution. Registered fonts are read with FreeType and described by
// fontconfig, which gives every family name a face carries (a Japanese face usually has an
// English and a Japanese one); system fonts are matched through fontconfig's configuration.
#include "kit/sdl/font_faces.h"

// fcfreetype.h needs fontconfig.h and FreeType's header before it.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fcfreetype.h>

namespace {
// A kanji that every Japanese face has and Latin faces lack (料, "cooking").
constexpr FcChar32 kJapaneseProbe = 0x6599;

bool SameFamily(const std::string& a, const char* b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()), reinterpret_cast<const FcChar8*>(b)) == 0;
}

// The file and face index of a fontconfig match, or an invalid source.
CFaceSource SourceOf(FcPattern* match) {
    CFaceSource source;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return source;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    source.path = reinterpret_cast<const char*>(file);
    source.index = index;
    return source;
}

// Every family name of a face in memory, as fontconfig reads them from its name table.
std::vector<std::string> FamiliesOf(FT_Face face, long index) {
    std::vector<std::string> families;
    FcPattern* pattern = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(""),
                                             static_cast<unsigned int>(index), nullptr);
    if (!pattern) return families;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (family) families.emplace_back(reinterpret_cast<const char*>(family));
    FcPatternDestroy(pattern);
    return families;
}
}  // namespace

void CFontFaces::FindSystemDefault() {
    systemDefault = CFaceSource();
    if (!systemFonts) return;
    usedFontconfig = true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (!pattern) return;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
        FcCharSetHasChar(charset, kJapaneseProbe))
        systemDefault = SourceOf(match);
    FcPatternDestroy(match);
}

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
            registered.push_back(CRegistered{copy, i, ++registrations, FamiliesOf(face, i)});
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
    // fontconfig's configuration and caches are freed too; the next lookup loads them again.
    if (usedFontconfig) FcFini();
    usedFontconfig = false;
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
            if (SameFamily(name, family.c_str())) return FromRegistered(*it);
    if (!systemFonts) return CFaceSource();

    CFaceSource source;
    usedFontconfig = true;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return source;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return source;
    // fontconfig always answers with something; only a face of that very family counts.
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (family && SameFamily(name, reinterpret_cast<const char*>(family))) {
            source = SourceOf(match);
            break;
        }
    FcPatternDestroy(match);
    return source;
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
    const FT_Error opened =
        source.bytes ? FT_New_Memory_Face(library, source.bytes->data(), static_cast<FT_Long>(source.bytes->size()),
                                          source.index, &face)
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
