// A text file's faults as a whole: how its lines end, and where it stops being Shift-JIS.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "content/text_faults.h"
#include "test_support.h"

namespace {

TEST(TextFaultsTest, LineEndsAreSurveyedAndNamed) {
    struct Case {
        const char* name;
        std::string bytes;
        LineEnds ends;
        // Counted from 1, and 0 unless the ends are mixed. A lone CR ends a line here just as a
        // lone LF does.
        std::int32_t strayLine;
        std::string fault;  // for the table
    } cases[] = {
        {"empty", "", LineEnds::None, 0, ""},
        {"one line without an end", "a,b", LineEnds::None, 0, ""},
        {"CR LF", "a\r\nb\r\n", LineEnds::CrLf, 0, ""},
        {"LF only", "a\nb\n", LineEnds::LfOnly, 0, "lines end with LF only; the table needs CR LF line ends"},
        {"CR only", "a\rb\r", LineEnds::CrOnly, 0, "lines end with CR only; the table needs CR LF line ends"},
        {"LF and CR", "a\nb\r", LineEnds::Mixed, 1, "line 1 ends with LF alone; the table needs CR LF line ends"},
        {"an LF among CR LF", "a\r\nb\r\nc\nd\r\n", LineEnds::Mixed, 3,
         "line 3 ends with LF alone; the table needs CR LF line ends"},
        {"LF CR is not a pair", "a\r\nb\n\r", LineEnds::Mixed, 2,
         "line 2 ends with LF alone; the table needs CR LF line ends"},
        {"a CR among CR LF", "a\rb\r\n", LineEnds::Mixed, 1,
         "line 1 ends with CR alone; the table needs CR LF line ends"},
        {"CR at the very end", "a\r\nb\r", LineEnds::Mixed, 2,
         "line 2 ends with CR alone; the table needs CR LF line ends"},
        {"LF at the very start", "\na\r\n", LineEnds::Mixed, 1,
         "line 1 ends with LF alone; the table needs CR LF line ends"},
        {"a single CR", "a\rb", LineEnds::CrOnly, 0, "lines end with CR only; the table needs CR LF line ends"},
        {"the first stray is named, not a later one", "a\r\nb\rc\nd\r\ne\n\r\n", LineEnds::Mixed, 2,
         "line 2 ends with CR alone; the table needs CR LF line ends"},
    };
    for (const Case& c : cases) {
        const CLineEndSurvey survey = SurveyLineEnds(test::ToBytes(c.bytes));
        EXPECT_EQ(survey.ends, c.ends) << c.name;
        EXPECT_EQ(survey.strayLine, c.strayLine) << c.name;
        // Faulty() must agree with the message: true exactly where a fault text is expected.
        EXPECT_EQ(survey.Faulty(), !c.fault.empty()) << c.name;
        EXPECT_EQ(LineEndFault(survey, "table"), c.fault) << c.name;
    }
}

// An empty text means no fault. Columns count bytes, not characters: in "\x82\xA0x\xFF" the kana
// takes columns 1 and 2, x is 3 and the bad byte 4. When a lead byte has no valid second byte, the
// lead byte is the one named. That is also how Latin-1 is caught, as 0xE9 followed by a space is
// no pair.
TEST(TextFaultsTest, TheFirstPlaceThatIsNotShiftJisIsFound) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII", "<event>0\r\nrow\r\n", ""},
        {"kana, kanji and half-width kana", "\x82\xA0\x8A\xBF\r\n\xB1\xB2\r\n", ""},
        {"an NEC circled digit", "\x87\x40\r\n", ""},
        {"UTF-8 text", "row\r\nrow\r\nab\xE3\x81\x82\r\n", "the text is UTF-8, not Shift-JIS (CP932)"},
        {"UTF-8's byte order mark alone", "\xEF\xBB\xBFrow\r\n", "the text is UTF-8, not Shift-JIS (CP932)"},
        {"a byte that is no character", "row\r\n\x82\xA0x\xFF\r\n",
         "byte 0xFF at column 4 of line 2 is not Shift-JIS (CP932)"},
        {"0x80 alone", "\x80", "byte 0x80 at column 1 of line 1 is not Shift-JIS (CP932)"},
        {"a lead byte without its second", "row\r\nab\x82", "byte 0x82 at column 3 of line 2 is not Shift-JIS (CP932)"},
        {"a lead byte before a control byte", "a\x82\x01\r\n",
         "byte 0x82 at column 2 of line 1 is not Shift-JIS (CP932)"},
        {"Latin-1 text", "caf\xE9 au lait\r\n", "byte 0xE9 at column 4 of line 1 is not Shift-JIS (CP932)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodingFaultText(FindEncodingFault(test::ToBytes(c.bytes))), c.text) << c.name;
}

// The bytes as hex pairs, to name a case.
std::string Hex(const std::string& bytes) {
    std::string hex;
    // The bytes are read as unsigned because a negative char would be widened to an int and print
    // as FFFFFFC2, cut to "FFF" by the buffer. Four chars hold two digits, the space and the
    // terminator.
    for (unsigned char b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", b);
        hex += pair;
    }
    return hex;
}

// The whole text has to be valid UTF-8 to be called so: E3 81 82 E3 ends in a cut-off character
// and passes as the Shift-JIS pairs E3 81 and 82 E3. After F5, which leads nothing in UTF-8, F5 80
// reads as a pair in columns 2 and 3, leaving the 80 in column 4 as the bad byte.
TEST(TextFaultsTest, UtfEightIsToldByItsLeadBytesAndPlacedByLineAndColumn) {
    // Each lead byte's range with its continuation bytes, just inside and just outside; what is
    // not UTF-8 is then judged as Shift-JIS, where some of it is text after all.
    const struct {
        const char* bytes;
        CEncodingFault::Kind kind;
        std::int32_t line, column;  // of the first character beyond ASCII, or of the bad byte
    } cases[] = {
        {"a\xC1\x80", CEncodingFault::BadByte, 1, 3},
        {"a\xC2\x80", CEncodingFault::Utf8, 1, 2},
        {"a\xDF\xBF", CEncodingFault::Utf8, 1, 2},
        {"a\xE0\xA0\x80", CEncodingFault::Utf8, 1, 2},
        {"a\xEF\xBF\xBF", CEncodingFault::Utf8, 1, 2},
        {"a\xF0\x90\x80\x80", CEncodingFault::Utf8, 1, 2},
        {"a\xF4\x8F\xBF\xBF", CEncodingFault::Utf8, 1, 2},
        {"a\xF5\x80\x80\x80", CEncodingFault::BadByte, 1, 4},
        {"a\xE3\x81", CEncodingFault::None, 0, 0},
        {"\xE3\x81\x82\xE3", CEncodingFault::None, 0, 0},
        {"\r\n\xC2\x80", CEncodingFault::Utf8, 2, 1},
        {"ab\r\ncd\r\n\xFF", CEncodingFault::BadByte, 3, 1},
        {"\r\r\n\xFF", CEncodingFault::BadByte, 2, 1},
        {"a\r\xFF", CEncodingFault::BadByte, 1, 3},
        {"\xC2\x80", CEncodingFault::Utf8, 1, 1},
        {"a\xE0\x41\x80", CEncodingFault::BadByte, 1, 4},
        {"a\x80\xC2\x80", CEncodingFault::BadByte, 1, 2},
        {"a\x7F\xC2\x80", CEncodingFault::Utf8, 1, 3},
        // UTF-8's byte order mark says UTF-8 whatever follows (here Shift-JIS), and not a byte less.
        {"\xEF\xBB\xBF\x82\xA0", CEncodingFault::Utf8, 1, 1},
        {"\xEF\xBB", CEncodingFault::BadByte, 1, 1},
    };
    for (const auto& c : cases) {
        // The bytes pass through a std::string built from a C string, so a case cannot contain a
        // zero byte: the text would end there.
        const CEncodingFault fault = FindEncodingFault(test::ToBytes(c.bytes));
        EXPECT_EQ(fault.kind, c.kind) << Hex(c.bytes);
        EXPECT_EQ(fault.line, c.line) << Hex(c.bytes);
        EXPECT_EQ(fault.column, c.column) << Hex(c.bytes);
    }
}

}  // namespace
