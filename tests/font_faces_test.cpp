// Font faces known by their family names: the name table read with FreeType alone against
// fontconfig's reading, and faces resolved among registered fonts only.
#include <gtest/gtest.h>

#include <algorithm>

// fcfreetype.h needs fontconfig.h and FreeType's header before it.
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include "kit/sdl/font_faces.h"
#include "kit/sdl/system_fonts.h"
#include "test_support.h"

namespace {

const char kVlGothic[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
const char kVlPGothic[] = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";

// Every family name fontconfig reads from a face in memory.
std::vector<std::string> FontconfigFamilies(FT_Face face) {
    std::vector<std::string> families;
    FcPattern* pattern = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(""), 0, nullptr);
    if (!pattern) return families;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (family) families.emplace_back(reinterpret_cast<const char*>(family));
    FcPatternDestroy(pattern);
    return families;
}

TEST(FontFacesTest, TheNameTableGivesTheFamiliesFontconfigGives) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const std::string& path :
         {test::SourcePath("file/font/font.ttf"), std::string(kVlGothic), std::string(kVlPGothic)}) {
        const std::vector<std::uint8_t> bytes = test::ReadBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0) << path;
        std::vector<std::string> fromNameTable = NameTableFamilies(face);
        std::vector<std::string> fromFontconfig = FontconfigFamilies(face);
        FT_Done_Face(face);
        std::sort(fromNameTable.begin(), fromNameTable.end());
        std::sort(fromFontconfig.begin(), fromFontconfig.end());
        EXPECT_FALSE(fromNameTable.empty()) << path;
        EXPECT_EQ(fromNameTable, fromFontconfig) << path;
    }
    FT_Done_FreeType(library);
}

TEST(FontFacesTest, RegisteredFacesAreFoundByEachOfTheirFamilyNames) {
    // The two VL faces registered, no system fonts: a name finds its own face whatever the
    // language or ASCII case; any other name falls back to the latest registered one.
    const std::vector<std::uint8_t> proportional = test::ReadBytes(kVlPGothic), fixed = test::ReadBytes(kVlGothic);
    CFontFaces faces;
    faces.UseSystemFonts(false);
    faces.FindSystemDefault();
    ASSERT_EQ(faces.Register(proportional.data(), proportional.size()), 1);
    ASSERT_EQ(faces.Register(fixed.data(), fixed.size()), 1);
    const struct {
        const char* name;
        int registration;
    } cases[] = {
        {"VL PGothic", 1}, {"vl pgothic", 1}, {"VL Pゴシック", 1}, {"VL Gothic", 2}, {"VL ゴシック", 2},
        {"メイリオ", 2},   {"", 2},
    };
    for (const auto& c : cases) {
        const CFaceSource source = faces.Resolve(c.name, "");
        EXPECT_EQ(source.registered, c.registration) << "'" << c.name << "'";
        EXPECT_TRUE(source.path.empty()) << "'" << c.name << "' found a system font";
    }
}

}  // namespace
