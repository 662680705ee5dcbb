// Shift-JIS (code page 932) to UTF-8 conversion, as the kit does it before drawing: glibc's iconv
// on the desktop, the table generated from it in the browser build; both must agree everywhere.
#include <gtest/gtest.h>

#include <functional>

#include "kit/random.h"
#include "kit/sjis.h"
#include "kit/sjis_table.h"

namespace {

struct CConverterCase {
    const char* name;
    std::function<std::string(const std::string&)> convert;
};

// Both converters, so that every case below is checked on each.
std::vector<CConverterCase> Converters() {
    static const CSjisConverter iconvConverter;
    return {{"iconv", [](const std::string& s) { return iconvConverter.ToUtf8(s); }},
            {"table", [](const std::string& s) { return CSjisTable::ToUtf8(s); }}};
}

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
        {"full-width tilde, where SHIFT_JIS has a wave dash", "\x81\x60", "～"},
        {"the pause caption's dash", "\x81\x5C", "―"},
        {"empty", "", ""},
        {"a byte that is no character, mid-string",
         "A\x80"
         "B",
         "A" + kReplacement + "B"},
        {"an unassigned pair is one replacement",
         "\x85\x40"
         "C",
         kReplacement + "C"},
        {"a lead byte before a non-trail byte keeps the byte", "\x82 D", kReplacement + " D"},
        {"a lead byte at the very end", "E\x82", "E" + kReplacement},
        {"several faults do not stop the rest", "\xFD\x80\x97\xBF", kReplacement + kReplacement + "料"},
    };
    for (const CConverterCase& converter : Converters())
        for (const auto& c : cases) EXPECT_EQ(converter.convert(c.sjis), c.utf8) << converter.name << ": " << c.name;
}

TEST(SjisTest, LongTextConvertsWhole) {
    // More than the iconv converter's working chunk, with a character across every chunk boundary.
    std::string sjis, utf8;
    for (int i = 0; i < 1000; ++i) {
        sjis += "x\x97\xBF";
        utf8 += "x料";
    }
    for (const CConverterCase& converter : Converters()) EXPECT_EQ(converter.convert(sjis), utf8) << converter.name;
}

TEST(SjisTest, TheTableGivesWhatIconvGivesForEveryByteAndPair) {
    const CSjisConverter iconvConverter;
    int differing = 0;
    for (int first = 0; first < 256; ++first) {
        const std::string single(1, static_cast<char>(first));
        if (CSjisTable::ToUtf8(single) != iconvConverter.ToUtf8(single)) {
            ADD_FAILURE() << "byte " << std::hex << first;
            ++differing;
        }
        for (int second = 0; second < 256 && differing < 20; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            if (CSjisTable::ToUtf8(pair) != iconvConverter.ToUtf8(pair)) {
                ADD_FAILURE() << "pair " << std::hex << first << " " << second;
                ++differing;
            }
        }
    }
}

TEST(SjisTest, TheTableGivesWhatIconvGivesForMixedText) {
    // Runs of lead bytes, trail bytes, ASCII and bytes that are no character, in every order,
    // so that each converter's resynchronisation after a fault, and the first fault each finds,
    // are compared too.
    const CSjisConverter iconvConverter;
    const std::uint8_t kinds[][2] = {{0x20, 0x7E}, {0x81, 0x9F}, {0xE0, 0xFC}, {0x40, 0xFC},
                                     {0xA1, 0xDF}, {0x80, 0x80}, {0xFD, 0xFF}, {0x00, 0x1F}};
    CRandom random(932);
    for (int text = 0; text < 20000; ++text) {
        std::string sjis;
        const int length = 1 + random.UpTo(12);
        for (int i = 0; i < length; ++i) {
            const auto& kind = kinds[random.UpTo(7)];
            sjis += static_cast<char>(kind[0] + random.UpTo(kind[1] - kind[0]));
        }
        ASSERT_EQ(CSjisTable::ToUtf8(sjis), iconvConverter.ToUtf8(sjis)) << "text " << text;
        ASSERT_EQ(CSjisTable::Convert(sjis, nullptr), iconvConverter.FirstBadByte(sjis)) << "text " << text;
    }
}

}  // namespace
