// The one reader of whole numbers and frame lists, and the one hash, by their edge cases.
#include <gtest/gtest.h>

#include "kit/numbers.h"

namespace {

// Checks the text readers and the hash against tables of edge cases. The three readers share one
// contract: they return whether the whole text was accepted and write to the output only then.
// Each loop therefore starts the output at a marker value and expects it back after a refusal. The
// hash takes an optional starting value, which lets one call carry on from another.
TEST(NumbersTest, WholeNumbersAreDigitsWithinTheirBoundsAndNothingElse) {
    const struct {
        const char* text;
        long long low, high;
        bool read;
        long long value;
    } cases[] = {
        {"0", 0, 10, true, 0},
        {"10", 0, 10, true, 10},
        {"007", 0, 10, true, 7},
        {"-3", -5, 5, true, -3},
        {"11", 0, 10, false, 0},
        {"-1", 0, 10, false, 0},
        {"", 0, 10, false, 0},
        {"-", -5, 5, false, 0},
        {"+3", 0, 10, false, 0},
        {" 3", 0, 10, false, 0},
        {"3 ", 0, 10, false, 0},
        {"3x", 0, 10, false, 0},
        {"0x10", 0, 100, false, 0},
        {"1e3", 0, 10000, false, 0},
        {"99999999999999999999", 0, 10, false, 0},
        {"9223372036854775807", 0, 9223372036854775807LL, true, 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        // -99 is the value of no row, so a write on refusal would show.
        long long value = -99;
        EXPECT_EQ(ParseWholeNumber(c.text, c.low, c.high, value), c.read) << "\"" << c.text << "\"";
        EXPECT_EQ(value, c.read ? c.value : -99) << "\"" << c.text << "\": untouched when refused";
    }
    int small = 4;
    EXPECT_TRUE(ParseWholeNumber("8", 1, 8, small));
    EXPECT_EQ(small, 8);
    // One above the largest int: the bound refuses it, where a narrowing cast would have wrapped
    // it to a negative number.
    EXPECT_FALSE(ParseWholeNumber("2147483648", 0, 2147483647, small));
}

TEST(NumbersTest, SeedsTakeTheWholeUnsignedRange) {
    const struct {
        const char* text;
        bool read;
        std::uint64_t value;
    } cases[] = {
        {"0", true, 0},
        {"18446744073709551615", true, 18446744073709551615ULL},
        {"18446744073709551616", false, 0},
        {"-1", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"12 ", false, 0},
    };
    for (const auto& c : cases) {
        std::uint64_t value = 5;
        EXPECT_EQ(ParseUnsigned64(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 5u) << c.text;
    }
}

TEST(NumbersTest, FrameListsRiseFromOneWithinTheirBound) {
    const struct {
        const char* text;
        bool read;
        std::vector<int> frames;
    } cases[] = {
        {"", true, {}},       {"1", true, {1}},   {"2,4,100", true, {2, 4, 100}},
        {"100", true, {100}}, {"101", false, {}}, {"0", false, {}},
        {"4,4", false, {}},   {"5,3", false, {}}, {"4,,5", false, {}},
        {",4", false, {}},    {"4,", false, {}},  {"4, 5", false, {}},
    };
    for (const auto& c : cases) {
        // A list that already holds something shows both outcomes: accepted text replaces it, so
        // "" leaves it empty, and refused text leaves the 9.
        std::vector<int> frames{9};
        EXPECT_EQ(ParseFrameList(c.text, 100, frames), c.read) << c.text;
        EXPECT_EQ(frames, c.read ? c.frames : std::vector<int>{9}) << c.text;
    }
}

TEST(NumbersTest, TheHashIsFnv1aAndRunsOn) {
    EXPECT_EQ(HashBytes(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(HashBytes("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(HashBytes("foobar"), 0x85944171f73967e8ULL);
    // The hash of "foo" is the starting state for "bar", so data may be hashed piece by piece, in
    // order.
    EXPECT_EQ(HashBytes("bar", HashBytes("foo")), HashBytes("foobar")) << "a running hash";
}

}  // namespace
