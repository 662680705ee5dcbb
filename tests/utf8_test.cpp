// The kit's UTF-8 reading: the length of a character at each lead byte's edge, sequences cut
// short or with a bad continuation, and whole texts.
#include <gtest/gtest.h>

#include "kit/utf8.h"

TEST(Utf8Test, ACharactersLengthAtEachLeadBytesEdge) {
    const struct {
        const char* bytes;
        std::size_t length;
    } cases[] = {
        {"\x7F", 1},
        {"\x80", 0},
        {"\xC1\xBF", 0},
        {"\xC2\x80", 2},
        {"\xDF\xBF", 2},
        {"\xE0\xA0\x80", 3},
        {"\xEF\xBF\xBF", 3},
        {"\xF0\x90\x80\x80", 4},
        {"\xF4\x8F\xBF\xBF", 4},
        {"\xF5\x80\x80\x80", 0},
        {"\xE3\x81", 0},
        {"\xE3\x41\x82", 0},
        {"\xF0\x90\x80\x41", 0},
        {"\xC3\xC3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8Length(c.bytes, 0), c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(Utf8Length("a\xC3\xA9", 1), 2u) << "from the middle of a text";
}

TEST(Utf8Test, WholeTextsAreUtf8OnlyWhenEveryCharacterIs) {
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_TRUE(IsUtf8("Ami \xE3\x81\x82\xF0\x9F\x8D\xB0"));
    EXPECT_FALSE(IsUtf8("Ami\xE3\x81"));
    EXPECT_FALSE(IsUtf8("\xFF"));
}
