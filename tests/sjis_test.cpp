// Shift-JIS (code page 932) to UTF-8 conversion, as the kit does it before drawing.
#include <gtest/gtest.h>

#include "kit/sjis.h"

namespace {

TEST(SjisTest, ConvertsCodePage932AndReplacesWhatDoesNotConvert) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string sjis, utf8;
    } cases[] = {
        {"ascii", "Score 120", "Score 120"},
        {"kana", "\x82\xA0", "あ"},
        {"kanji", "\x97\xBF\x97\x9D", "料理"},
        {"half-width katakana", "\xB1", "ｱ"},
        {"circled digit of code page 932", "\x87\x40", "①"},
        {"empty", "", ""},
        {"a byte that is no character, mid-string", "A\x80" "B", "A" + kReplacement + "B"},
        {"an unassigned pair is one replacement", "\x85\x40" "C", kReplacement + "C"},
        {"a lead byte before a non-trail byte keeps the byte", "\x82 D", kReplacement + " D"},
        {"a lead byte at the very end", "E\x82", "E" + kReplacement},
        {"several faults do not stop the rest", "\xFD\x80\x97\xBF", kReplacement + kReplacement + "料"},
    };
    CSjisConverter converter;
    for (const auto& c : cases) EXPECT_EQ(converter.ToUtf8(c.sjis), c.utf8) << c.name;
}

TEST(SjisTest, LongTextConvertsWhole) {
    // More than the converter's working chunk, with a character across every chunk boundary.
    std::string sjis, utf8;
    for (int i = 0; i < 1000; ++i) {
        sjis += "x\x97\xBF";
        utf8 += "x料";
    }
    EXPECT_EQ(CSjisConverter().ToUtf8(sjis), utf8);
}

}  // namespace
