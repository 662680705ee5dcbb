// The JSON reader the game reads a score board's answers with: values of every kind, escapes and
// surrogate pairs, refusals that name their byte, the nesting bound, and strings written as JSON
// read back the same.
#include <gtest/gtest.h>

#include "shell/json_text.h"

// Feeds literal texts to ParseJson and checks what it returns: an empty string on success,
// otherwise the complaint with its byte offset. Accepted texts are then read through the CJson it
// fills, by key or by list position. The last test also sends strings through JsonQuoted and back
// through ParseJson.
TEST(JsonTextTest, ReadsEveryKindOfValue) {
    CJson json;
    ASSERT_EQ(ParseJson(" {\"id\": 12, \"name\": \"A\\u00e9\\ud83c\\udf70\\n\", \"won\": true, \"lost\": false,"
                        " \"day\": null, \"list\": [1, -2.5e1, []], \"of\": 340}\r\n",
                        json),
              "");
    ASSERT_EQ(json.kind, CJson::Object);
    EXPECT_EQ(json.WholeOf("id"), 12);
    // The escape 00e9 becomes the two bytes C3 A9. The pair d83c df70 joins into one code point,
    // 0x10000 + (0x3C << 10) + 0x370 = 0x1F370, which is the four bytes F0 9F 8D B0.
    EXPECT_EQ(json.TextOf("name"), "A\xC3\xA9\xF0\x9F\x8D\xB0\n");
    EXPECT_TRUE(json.BoolOf("won"));
    // The fallback is true here, so false can only have come from the document.
    EXPECT_FALSE(json.BoolOf("lost", true));
    EXPECT_EQ(json.Member("day")->kind, CJson::Null);
    const CJson* list = json.Member("list");
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_DOUBLE_EQ(list->items[1].number, -25);
    EXPECT_EQ(list->items[2].kind, CJson::Array);
    // What is missing or of another kind gives the fallback.
    EXPECT_EQ(json.WholeOf("name", -1), -1);
    EXPECT_EQ(json.TextOf("id", "none"), "none");
    EXPECT_EQ(json.Member("absent"), nullptr);
}

TEST(JsonTextTest, RefusesWhatIsNotJsonNamingTheByte) {
    // Offsets count from 0. In [1 2] the missing comma is reported where the 2 stands, byte 3,
    // while 01 and tru are reported at their first byte.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "at byte 0: a value is missing"},
        {"{\"a\": 1,}", "at byte 8: a member's name is missing"},
        {"[1 2]", "at byte 3: ',' or ']' is missing"},
        {"{\"a\" 1}", "at byte 5: ':' is missing"},
        {"\"open", "at byte 5: a string is not closed"},
        {"\"tab\there\"", "at byte 4: a control character in a string"},
        {"\"\\x41\"", "at byte 3: an unknown escape"},
        {"\"\\ud83c\"", "at byte 7: a lone surrogate"},
        {"\"\\udf70\"", "at byte 7: a lone surrogate"},
        {"\"\\u12\"", "at byte 3: a \\u escape needs four hex digits"},
        {"\"\xC3\"", "at byte 1: a string is not UTF-8"},
        {"01", "at byte 0: a number with a leading zero"},
        {"1.", "at byte 2: a number without digits after '.'"},
        {"1e", "at byte 2: a number without an exponent"},
        {"tru", "at byte 0: not a value"},
        {"{} {}", "at byte 3: text after the document"},
    };
    for (const auto& c : cases) {
        CJson json;
        EXPECT_EQ(ParseJson(c.text, json), c.why) << c.text;
    }
}

TEST(JsonTextTest, NestingIsBoundedAndStringsWrittenReadBack) {
    CJson json;
    // The bound lets kMostJsonDepth + 1 arrays nest, so one more pair of brackets is the
    // shallowest nesting that must fail.
    const std::string deepest = std::string(kMostJsonDepth + 1, '[') + std::string(kMostJsonDepth + 1, ']');
    EXPECT_EQ(ParseJson(deepest, json), "");
    const std::string deeper = "[" + deepest + "]";
    EXPECT_NE(ParseJson(deeper, json).find("nested too deep"), std::string::npos);

    for (const std::string& text :
         {std::string("plain"), std::string("quote \" and \\ slash"), std::string("lines\r\n\ttab \x01\x7F"),
          std::string("\xE3\x81\x82\xF0\x9F\x8D\xB0")}) {
        ASSERT_EQ(ParseJson(JsonQuoted(text), json), "") << JsonQuoted(text);
        // One CJson takes every parse, so text left over from the previous one would show up here.
        EXPECT_EQ(json.text, text);
    }
    // This byte cannot come back as it was, so it is checked apart from the round trips above.
    EXPECT_EQ(JsonQuoted("a\xFF"), "\"a\\ufffd\"") << "a byte that is not UTF-8 is replaced";
}
