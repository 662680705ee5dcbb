// System fonts through fontconfig: the default Japanese face and faces by family name.
#include "kit/sdl/system_fonts.h"

#include <fontconfig/fontconfig.h>

namespace {
// A kanji that every Japanese face has and Latin faces lack (料, "cooking").
constexpr FcChar32 kJapaneseProbe = 0x6599;

bool usedFontconfig = false;  // fontconfig has loaded its configuration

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

// fontconfig's best match for a pattern after its substitutions, or null.
FcPattern* BestMatch(FcPattern* pattern) {
    usedFontconfig = true;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}
}  // namespace

CFaceSource FindSystemJapaneseFace() {
    CFaceSource source;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (!pattern) return source;
    FcPattern* match = BestMatch(pattern);
    if (!match) return source;
    // fontconfig always answers, with a Latin face when nothing Japanese is installed.
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
        FcCharSetHasChar(charset, kJapaneseProbe))
        source = SourceOf(match);
    FcPatternDestroy(match);
    return source;
}

CFaceSource FindSystemFace(const std::string& family) {
    CFaceSource source;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return source;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPattern* match = BestMatch(pattern);
    if (!match) return source;
    // fontconfig always answers with something; only a face of that very family counts.
    FcChar8* found = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i)
        if (found && SameFamily(family, reinterpret_cast<const char*>(found))) {
            source = SourceOf(match);
            break;
        }
    FcPatternDestroy(match);
    return source;
}

void ReleaseSystemFonts() {
    // fontconfig's configuration and caches are freed too; the next lookup loads them again.
    if (usedFontconfig) FcFini();
    usedFontconfig = false;
}
