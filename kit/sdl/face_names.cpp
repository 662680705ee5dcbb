// A face's family names read from its name table with FreeType alone: what a registered font is
// known by, on the desktop and in the browser build (which has no fontconfig).
#include "kit/sdl/system_fonts.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>

#include "kit/utf8.h"

namespace {
// UTF-16 big-endian (Unicode and Windows entries) to UTF-8; "" when it is not well formed.
std::string FromUtf16(const FT_Byte* bytes, FT_UInt length) {
    std::string out;
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        char32_t c = static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1]);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 >= length) return "";
            const char32_t low = static_cast<char32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
            if (low < 0xDC00 || low >= 0xE000) return "";
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return "";
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Macintosh Roman entries, taken only when they are plain ASCII.
std::string FromMacRoman(const FT_Byte* bytes, FT_UInt length) {
    std::string out(reinterpret_cast<const char*>(bytes), length);
    return std::all_of(out.begin(), out.end(), [](char c) { return c > 0 && c < 0x7F; }) ? out : "";
}
}  // namespace

std::vector<std::string> NameTableFamilies(FT_Face face) {
    std::vector<std::string> families;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) continue;
        std::string family;
        if (name.platform_id == TT_PLATFORM_APPLE_UNICODE ||
            (name.platform_id == TT_PLATFORM_MICROSOFT &&
             (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)))
            family = FromUtf16(name.string, name.string_len);
        else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
            family = FromMacRoman(name.string, name.string_len);
        if (!family.empty() && std::find(families.begin(), families.end(), family) == families.end())
            families.push_back(family);
    }
    return families;
}
