// Text files as lines through the kit, their line numbers, splitting at a separator and the
// decimal conversion of fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "content/text_file.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;

class TextFileTest : public ::testing::Test {
protected:
    // Writes bytes to a scratch file and returns its path.
    std::string Write(const std::string& bytes) {
        test::WriteFile(dir.File("text"), bytes);
        return dir.File("text");
    }
    // The lines of bytes with their line numbers, read with a buffer of bufferSize bytes.
    std::vector<std::pair<std::string, std::int32_t>> Numbered(const std::string& bytes, int bufferSize) {
        std::vector<std::pair<std::string, std::int32_t>> lines;
        ForEachLine(Write(bytes), bufferSize,
                    [&lines](const std::string& line, std::int32_t fileLine) { lines.emplace_back(line, fileLine); });
        return lines;
    }

    test::CInstalledKit installed;
    test::CScratchDir dir;
};

std::string Repeat(std::size_t count, char byte) { return std::string(count, byte); }

TEST_F(TextFileTest, ReadLinesCutsAtCrLfIntoPiecesOfAtMost599Bytes) {
    // Each case: the file's bytes and the lines that ReadLines gives.
    const std::pair<std::string, Strings> cases[] = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},  // a final CR LF adds no empty line
        {"ab\r\ncd", {"ab", "cd"}},
        {"\r\n", {""}},
        {"", {}},
        {"\r\na\r\n\r\n", {"", "a", ""}},
        {"a\nb\nc\n", {"a\nb\nc\n"}},  // LF alone is a byte of the line
        // LF-only lines run together in reads of up to 599 bytes.
        {Repeat(400, 'a') + "\n" + Repeat(400, 'b') + "\n",
         {Repeat(400, 'a') + "\n" + Repeat(198, 'b'), Repeat(202, 'b') + "\n"}},
        {Repeat(700, 'x') + "\r\n", {Repeat(599, 'x'), Repeat(101, 'x')}},
        // A lead byte as byte 599 moves, with its second byte, to the next line.
        {Repeat(598, 'x') + "\x82\xA0" + Repeat(100, 'y'), {Repeat(598, 'x'), "\x82\xA0" + Repeat(100, 'y')}},
        // A CR that ends a full piece stays in it; its LF is an ordinary first byte of the next.
        {Repeat(598, 'x') + "\r\nz", {Repeat(598, 'x') + "\r", "\nz"}},
        // Zero bytes are ordinary bytes.
        {std::string("a\0b\r\n\0\r\n", 8), {std::string("a\0b", 3), std::string(1, '\0')}},
    };
    for (const auto& [bytes, lines] : cases) EXPECT_EQ(ReadLines(Write(bytes)), lines) << bytes.substr(0, 40);
}

TEST_F(TextFileTest, FilesThatCannotBeOpenedGiveNoLines) {
    EXPECT_EQ(ReadLines(""), Strings{});
    EXPECT_EQ(ReadLines(dir.File("missing")), Strings{});
    EXPECT_EQ(ReadLines(dir.path), Strings{});  // a folder
    EXPECT_EQ(installed.kit.Files().OpenCount(), 0u);
}

TEST_F(TextFileTest, EveryHandleIsClosed) {
    ReadLines(Write("a\r\nb"));
    EXPECT_EQ(installed.kit.Files().OpenCount(), 0u);
}

TEST_F(TextFileTest, LineNumbersCountCrLfLineEndsAndPiecesShareThem) {
    using Numbers = std::vector<std::pair<std::string, std::int32_t>>;
    struct Case {
        const char* name;
        std::string bytes;
        int bufferSize;
        Numbers lines;
    } cases[] = {
        {"plain lines", "a\r\n\r\nb\r\n", 1000, {{"a", 1}, {"", 2}, {"b", 3}}},
        {"LF alone ends nothing", "a\nb\r\nc", 1000, {{"a\nb", 1}, {"c", 2}}},
        {"1200-byte line", Repeat(1200, 'x') + "\r\ny", 1000, {{Repeat(999, 'x'), 1}, {Repeat(201, 'x'), 1}, {"y", 2}}},
        // The longest line whose CR LF fits in the same read.
        {"997-byte line", Repeat(997, 'x') + "\r\ny", 1000, {{Repeat(997, 'x'), 1}, {"y", 2}}},
        // One byte more and the CR ends the piece: the LF opens the next piece of the same line.
        {"998-byte line", Repeat(998, 'x') + "\r\ny", 1000, {{Repeat(998, 'x') + "\r", 1}, {"\ny", 1}}},
        // A line of exactly 999 bytes leaves its CR LF to be read as an empty piece.
        {"999-byte line", Repeat(999, 'x') + "\r\ny", 1000, {{Repeat(999, 'x'), 1}, {"", 1}, {"y", 2}}},
        // A lead byte left for the next read shortens a piece to 998 bytes without ending the line.
        {"lead byte deferred",
         Repeat(998, 'x') + "\x82\xA0\r\ny",
         1000,
         {{Repeat(998, 'x'), 1}, {"\x82\xA0", 1}, {"y", 2}}},
        {"script buffer",
         Repeat(700, 'x') + "\r\n\r\ny",
         600,
         {{Repeat(599, 'x'), 1}, {Repeat(101, 'x'), 1}, {"", 2}, {"y", 3}}},
        // The smallest buffer holds a byte and its zero: one-byte pieces; a smaller one reads nothing.
        {"two-byte buffer", "ab", 2, {{"a", 1}, {"b", 1}}},
        {"one-byte buffer", "ab", 1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbered(c.bytes, c.bufferSize), c.lines) << c.name;
}

TEST(SplitTest, DropsEmptyFieldsAndKeepsSpaces) {
    struct Case {
        std::string text;
        std::string separator;
        Strings fields;
    } cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {" 4 , 5", ",", {" 4 ", " 5"}},
        {"7", ",", {"7"}},
        {"", ",", {}},
        {",", ",", {}},
        {",,,", ",", {}},
        {"a,,b", ",", {"a", "b"}},
        {",a,b", ",", {"a", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {std::string("a\0b,\0", 5), ",", {std::string("a\0b", 3), std::string(1, '\0')}},
        {"\x82\xA0,\x82\xA2", ",", {"\x82\xA0", "\x82\xA2"}},
        {"a<>b<><>c", "<>", {"a", "b", "c"}},
        // No separator to cut at: the text is one field (and the split ends).
        {"a,b", "", {"a,b"}},
        {"", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.fields) << '"' << c.text << '"';
}

TEST(ToInt32Test, ReadsTheLeadingDecimalNumber) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::string field;
        std::int32_t value;
    } cases[] = {
        {" 12ab", 12},
        {"-3", -3},
        {"abc", 0},
        {"", 0},
        {"100", 100},
        {"+100", 100},
        {"1000", 1000},
        {"\t\n\v\f\r 5", 5},
        {"+ 7", 0},
        {"+-1", 0},
        {"-", 0},
        {"3 word", 3},
        {"2\n3", 2},
        {std::string("1\0"
                     "2",
                     3),
         1},
        {"\x82\x4F", 0},
        {"000000000000000000000042", 42},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"99999999999999999999999999", kMax},
        {"-99999999999999999999999999", kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(ToInt32(c.field), c.value) << '"' << c.field << '"';
}

}  // namespace
