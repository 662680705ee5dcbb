// The message window's Load: its defaults, its font and the parsing of message scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/text_file.h"
#include "dialogue/message_window.h"
#include "kit/files.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Black is the default of both the fill and the frame of a box, so it appears in the expected
// lists below in either place.
constexpr std::uint32_t kBlack = 0x000000;

// The fields of a box as one comparable list.
std::vector<std::int64_t> Fields(const CWindowBox& box) {
    // The expected lists below use this order: place, size, fill colour, fill opacity, frame
    // colour, frame thickness. Lists are compared whole, so a change of order here must be made in
    // the tables too. The 64-bit elements hold a colour and a negative coordinate such as -60
    // without changing either value.
    return {box.x, box.y, box.width, box.height, box.fillColour, box.fillAlpha, box.frameColour, box.frameThickness};
}

// A test writes script bytes to a scratch file, has a window load it, and then looks into the
// window's events, messages and rows. Load reuses the fixture's one window, whose events pile up
// from load to load. LoadMessage takes a window from the caller, so that each case of a table
// starts with no events.
class ScriptParserTest : public ::testing::Test {
protected:
    // Loads a script made of bytes into the window, as the dialogue window is loaded.
    void Load(const std::string& script) {
        test::WriteFile(dir.File("mes.txt"), script);
        window.Load(dir.File("mes.txt"), 640, 480);
    }
    // Loads "<event>0" and then the given script lines into a fresh window; returns the one
    // message they make, or nullptr (failing the test) when they make another number of them.
    const CMessageData* LoadMessage(CMessageWindow& fresh, const std::string& lines) {
        // The event line is put in front because messages need an event to belong to. The caller
        // still has to pass a "<face>" line, since that is what starts the message.
        test::WriteFile(dir.File("one.txt"), "<event>0\r\n" + lines);
        fresh.Load(dir.File("one.txt"), 640, 480);
        if (fresh.events.size() != 1 || fresh.events[0].messages.size() != 1) {
            // ADD_FAILURE records the failure but does not leave the function, and the ASSERT
            // macros cannot be used where a value is returned. Hence the nullptr, which callers
            // test before going on to their next case.
            ADD_FAILURE() << "not one message from " << lines;
            return nullptr;
        }
        // The pointer leads into the window's own vectors, so it holds only while that window
        // lives and is not loaded again.
        return &fresh.events[0].messages[0];
    }

    // Members are built in this order and destroyed in reverse, so the kit is there before the
    // window and outlasts it.
    test::CInstalledKit installed;
    test::CScratchDir dir;
    CMessageWindow window;
};

// The boxes follow from the screen size. The message box is 20 narrower than the screen and starts
// 160 above its bottom: 640 x 480 gives width 620 and y 320. The face box starts 125 higher, at
// 195. Nothing is clamped, so a 100 x 100 screen gives y -60 and -185.
TEST_F(ScriptParserTest, LoadSetsTheDefaultsFromTheScreenSize) {
    struct Case {
        int width, height;
        std::vector<std::int64_t> messageBox, faceBox;
    } cases[] = {
        {640, 480, {10, 320, 620, 150, kBlack, 150, kBlack, 1}, {10, 195, 120, 120, kBlack, 150, kBlack, 1}},
        {100, 100, {10, -60, 80, 150, kBlack, 150, kBlack, 1}, {10, -185, 120, 120, kBlack, 150, kBlack, 1}},
    };
    for (const Case& c : cases) {
        CMessageWindow fresh;
        // Settings changed before loading go back to their defaults; keys stay as they are.
        fresh.currentEvent = 3;
        // These members get values other than their defaults, so that one Load forgot to reset
        // would show up below.
        fresh.currentMessage = 2;
        fresh.messageTimer = 99;
        fresh.inputMode = 2;
        fresh.advanceKey = 1;
        fresh.lineHeight = 5;
        fresh.textColour = 7;
        // Entry 57 belongs to the default advance key, and its count has to survive although
        // advanceKey itself is reset.
        fresh.keys[57] = 4;
        // Both cases share one recording kit, so its list of fonts grows. The check is for one
        // more than before, not for a total.
        const std::size_t fontsBefore = installed.kit.fonts.size();
        // An empty path gives no script, which leaves the defaults alone to be seen.
        fresh.Load("", c.width, c.height);
        EXPECT_EQ(Fields(fresh.messageBox), c.messageBox);
        EXPECT_EQ(Fields(fresh.faceBox), c.faceBox);
        EXPECT_EQ(fresh.textColour, 0xFFFFFFu);
        EXPECT_EQ(fresh.lineHeight, 24);
        EXPECT_EQ(fresh.currentEvent, CMessageWindow::kIdle);
        EXPECT_EQ(fresh.currentMessage, 0);
        EXPECT_EQ(fresh.messageTimer, 0);
        EXPECT_EQ(fresh.advanceKey, 57);
        EXPECT_EQ(fresh.inputMode, 0);
        EXPECT_EQ(fresh.keys[57], 4);
        EXPECT_TRUE(fresh.events.empty());
        // The text font: the default face, 22 pixels, thickness 0, anti-aliased, not italic.
        ASSERT_EQ(installed.kit.fonts.size(), fontsBefore + 1);
        const CRecordedFont& font = installed.kit.fonts.back();
        // The font's handle is its position in the kit's list counted from one, not its index.
        EXPECT_EQ(fresh.textFont, static_cast<std::int32_t>(installed.kit.fonts.size()));
        EXPECT_EQ(font.face, "");
        EXPECT_EQ(font.size, 22);
        EXPECT_EQ(font.thickness, 0);
        EXPECT_EQ(font.type, kFontAntialias);
        EXPECT_FALSE(font.italic);
    }
}

// The number is what can be read at the start of the text after the tag: "3 word" gives 3, no text
// gives 0, and "-2" keeps its sign. Written numbers need not rise or follow on from each other,
// and the vector keeps the order of the file.
TEST_F(ScriptParserTest, EventsAreNumberedByPositionAndKeepTheirWrittenNumber) {
    Load("<event>5\r\n<face>-1\r\na\r\n<event>3 word\r\n<event>\r\n<face>1\r\n<event>-2\r\n");
    ASSERT_EQ(window.events.size(), 4u);
    std::vector<std::int32_t> numbers;
    std::vector<std::size_t> counts;
    for (const CEvent& event : window.events) {
        numbers.push_back(event.number);
        counts.push_back(event.messages.size());
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{5, 3, 0, -2}));
    // Two "<event>" lines in a row leave the first with no messages.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 0, 1, 0}));
}

// The face is the leading number after the tag: " 12 smile" skips the blank and stops at the next
// one, giving 12. Without digits it is 0, which differs from a written -1.
TEST_F(ScriptParserTest, FaceLinesStartMessagesWithTheirDefaults) {
    struct Case {
        const char* line;
        std::int32_t face;
    } cases[] = {{"<face>-1", -1}, {"<face>", 0}, {"<face>0", 0}, {"<face> 12 smile", 12}, {"<face>x", 0}};
    for (const Case& c : cases) {
        CMessageWindow fresh;
        const CMessageData* loaded = LoadMessage(fresh, std::string(c.line) + "\r\n");
        if (!loaded) continue;
        const CMessageData& message = *loaded;
        EXPECT_EQ(message.face, c.face) << c.line;
        // Addresses are compared, not contents: a message without its own box points at the
        // window's, so a later change of that box reaches it too.
        EXPECT_EQ(message.box, &fresh.messageBox) << c.line;
        EXPECT_TRUE(message.rows.empty()) << c.line;
        EXPECT_TRUE(message.graphics.empty()) << c.line;
        EXPECT_EQ(message.background, -1) << c.line;
        EXPECT_EQ(message.optionBox, -1) << c.line;
    }
}

// A box line needs at least six fields: x, y, width, height, fill colour, opacity. Fields after
// the sixth are ignored, and -1 in either of the last two keeps the default, black or 150. Numbers
// are read leniently, so " 6 " is 6 and "0x" is 0. A second line replaces the first box as a
// whole. In the last case the cut takes "xyz", and the sixth field "-1 <w>" still reads as -1.
TEST_F(ScriptParserTest, BoxLinesGiveTheMessageABoxOfItsOwn) {
    struct Case {
        const char* lines;
        bool own;  // false: the message keeps the window's box
        std::vector<std::int64_t> box;
    } cases[] = {
        {"<w>10,20,300,100,-1,-1", true, {10, 20, 300, 100, kBlack, 150, kBlack, 1}},
        {"<w>1,2,3,4,255,200,9,9", true, {1, 2, 3, 4, 255, 200, kBlack, 1}},
        {"<w> 5, 6 ,7,8,0x,0", true, {5, 6, 7, 8, 0, 0, kBlack, 1}},
        {"<w>10,20,300,100,-1,-1\r\n<w>1,2,3,4,-1,9", true, {1, 2, 3, 4, kBlack, 9, kBlack, 1}},
        // An empty field is dropped, leaving five: the line is skipped.
        {"<w>10,20,300,100,,-1", false, {}},
        {"<w>10,20,300,100,-1", false, {}},
        {"<w>", false, {}},
        // A tag further in still counts, and the line's first three bytes are cut off.
        {"xyz10,20,30,40,-1,-1 <w>", true, {10, 20, 30, 40, kBlack, 150, kBlack, 1}},
    };
    for (const Case& c : cases) {
        CMessageWindow fresh;
        const CMessageData* loaded = LoadMessage(fresh, "<face>-1\r\n" + std::string(c.lines) + "\r\n");
        if (!loaded) continue;
        const CMessageData& message = *loaded;
        if (!c.own) {
            EXPECT_EQ(message.box, &fresh.messageBox) << c.lines;
            EXPECT_EQ(message.ownBox, nullptr) << c.lines;
            continue;
        }
        // This has to be fatal, because the lines after it follow the pointer.
        ASSERT_NE(message.ownBox, nullptr) << c.lines;
        EXPECT_EQ(message.box, message.ownBox.get()) << c.lines;
        EXPECT_EQ(Fields(*message.box), c.box) << c.lines;
        EXPECT_TRUE(message.rows.empty()) << c.lines;
    }
}

// One message and then 100 more make the vector move its elements several times. The first
// message's box pointer stays good because the box is held through ownBox and keeps its address
// when the message moves. A box stored inside the message would leave that pointer dangling.
TEST_F(ScriptParserTest, OwnBoxesOutliveTheGrowthOfTheirEvent) {
    std::string script = "<event>0\r\n<face>-1\r\n<w>1,2,3,4,-1,-1\r\n";
    for (int i = 0; i < 100; ++i) script += "<face>-1\r\nrow\r\n";
    Load(script);
    ASSERT_EQ(window.events.size(), 1u);
    ASSERT_EQ(window.events[0].messages.size(), 101u);
    const CMessageData& first = window.events[0].messages[0];
    EXPECT_EQ(first.box, first.ownBox.get());
    EXPECT_EQ(Fields(*first.box), (std::vector<std::int64_t>{1, 2, 3, 4, kBlack, 150, kBlack, 1}));
    EXPECT_EQ(window.events[0].messages[100].box, &window.messageBox);
}

// An entry is stored when the first number is negative and the line has one field or at least
// four. So "<g>-1,2" and "<g>-1,2,3" give nothing, and neither does a picture number of 0 or more.
TEST_F(ScriptParserTest, PictureLinesStoreOnlyClearingEntries) {
    struct Case {
        const char* lines;
        std::size_t entries;
    } cases[] = {
        {"<g>-1", 1}, {"<g>-5,1,2,3", 1}, {"<g>-1,1,2,3,4", 1}, {"<g>-1\r\n<g>-2", 2}, {"<g>0", 0},
        {"<g>2", 0},  {"<g>", 0},         {"<g>-1,2", 0},       {"<g>-1,2,3", 0},      {"<g>3,1,2,3", 0},
    };
    for (const Case& c : cases) {
        CMessageWindow fresh;
        const CMessageData* loaded = LoadMessage(fresh, "<face>-1\r\n" + std::string(c.lines) + "\r\n");
        if (!loaded) continue;
        const CMessageData& message = *loaded;
        ASSERT_EQ(message.graphics.size(), c.entries) << c.lines;
        // The other numbers on the line are not kept: "<g>-5,1,2,3" is stored as image -1 at 0, 0
        // with opacity 255, just like "<g>-1".
        for (const auto& graphic : message.graphics) {
            EXPECT_EQ(graphic->image, -1) << c.lines;
            EXPECT_EQ(graphic->x, 0) << c.lines;
            EXPECT_EQ(graphic->y, 0) << c.lines;
            EXPECT_EQ(graphic->alpha, 255) << c.lines;
        }
        EXPECT_TRUE(message.rows.empty()) << c.lines;
    }
}

// For both values -1 is also the default, so 0 is a real choice and not the same as no line. A
// repeated line overwrites: the third message goes from 4 to 0.
TEST_F(ScriptParserTest, BackgroundAndOptionLinesStoreTheirValue) {
    Load(
        "<event>0\r\n<face>-1\r\n<bg>-1\r\n<option>-1\r\n<face>-1\r\n<bg>0\r\n<option>3\r\n<face>-1\r\n<bg>4\r\n"
        "<bg>\r\n");
    ASSERT_EQ(window.events.size(), 1u);
    const std::vector<CMessageData>& messages = window.events[0].messages;
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].background, -1);
    EXPECT_EQ(messages[0].optionBox, -1);
    EXPECT_EQ(messages[1].background, 0);
    EXPECT_EQ(messages[1].optionBox, 3);
    EXPECT_EQ(messages[2].background, 0);  // the last "<bg>" line, without digits
    EXPECT_EQ(messages[2].optionBox, -1);
}

TEST_F(ScriptParserTest, TextLinesAddRowsSplitAtP) {
    struct Case {
        // A std::string and not a character pointer, because one case holds a NUL byte, at which a
        // pointer's text would end.
        std::string lines;
        // A line with n separators gives n + 1 rows, empty ones included: "one<p><p>two" makes
        // three and "<p>" alone makes two. The tag is matched in lower case only, and blanks and
        // bytes beyond ASCII pass through unchanged.
        Strings rows;
    } cases[] = {
        {"word", {"word"}},
        {"one<p>two", {"one", "two"}},
        {"one<p><p>two", {"one", "", "two"}},
        {"one<p>", {"one", ""}},
        {"<p>", {"", ""}},
        {"", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {" spaced  ", {" spaced  "}},
        {"\x82\xA0\x82\xA2<p>\x8A\xBF", {"\x82\xA0\x82\xA2", "\x8A\xBF"}},
        {std::string("a\0b", 3), {std::string("a\0b", 3)}},
        {"<P> and <q> are text", {"<P> and <q> are text"}},
        // A 700-byte text line reaches the parser as two lines of 599 and 101 bytes.
        {std::string(700, 'x'), {std::string(599, 'x'), std::string(101, 'x')}},
    };
    for (const Case& c : cases) {
        CMessageWindow fresh;
        const CMessageData* message = LoadMessage(fresh, "<face>-1\r\n" + std::string(c.lines) + "\r\n");
        if (message) {
            EXPECT_EQ(message->rows, c.rows) << c.lines;
        }
    }
}

TEST_F(ScriptParserTest, EventsMessagesAndRowsKeepTheirFileLines) {
    // Blank lines, skipped lines and a line cut into pieces all count as the file counts them.
    Load(
        "stray\r\n"                 // 1: before any event, skipped
        "<event>0\r\n"              // 2
        "<face>-1\r\n"              // 3
        "one<p>two\r\n"             // 4: two rows
        "\r\n"                      // 5: an empty row
        "<w>0,0,100,100,-1,-1\r\n"  // 6
        "<event>1\r\n"              // 7
        "<face>-1\r\n"              // 8
        + std::string(700, 'x') +
        "\r\n"        // 9: two pieces, two rows
        "last\r\n");  // 10
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(window.events[0].line, 2);
    EXPECT_EQ(window.events[1].line, 7);
    const CMessageData& first = window.events[0].messages.at(0);
    EXPECT_EQ(first.line, 3);
    // rowLines runs parallel to rows, one number for each row. Both halves of "one<p>two" carry 4
    // and the blank line carries 5, while the box line adds no row and so no number.
    EXPECT_EQ(first.rowLines, (std::vector<std::int32_t>{4, 4, 5}));
    const CMessageData& second = window.events[1].messages.at(0);
    EXPECT_EQ(second.line, 8);
    EXPECT_EQ(second.rows.size(), 3u);
    // The two pieces of the long line share number 9, and "last" is still 10: the count follows
    // the line ends in the file, not the pieces handed to the parser.
    EXPECT_EQ(second.rowLines, (std::vector<std::int32_t>{9, 9, 10}));
}

// In "ab<w>cd<event>7" the event tag is found first although "<w>" stands before it. Cutting seven
// bytes removes "ab<w>cd" and leaves "<event>7" as the argument. In the same way "say <bg>" loses
// "say " and leaves "<bg>", which reads as 0.
TEST_F(ScriptParserTest, TagsAreLookedForInOrderAnywhereInTheLine) {
    // "<event>" wins over "<face>" and "<w>"; the cut removes seven bytes from the front.
    Load("<event>0\r\n<face>-1\r\nab<w>cd<event>7\r\n<face>1 <w>\r\nsay <bg>\r\n");
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(window.events[1].number, 0);  // its argument "<event>7" has no leading digits
    ASSERT_EQ(window.events[1].messages.size(), 1u);
    const CMessageData& message = window.events[1].messages[0];
    EXPECT_EQ(message.face, 1);
    EXPECT_EQ(message.box, &window.messageBox);
    EXPECT_TRUE(message.rows.empty());  // "say <bg>" is a background line
    EXPECT_EQ(message.background, 0);
}

TEST_F(ScriptParserTest, AScriptOverAMegabyteIsRefusedWithAWarning) {
    std::string script = "<event>0\r\n<face>-1\r\nhello\r\n";
    // The padding brings the script to exactly one byte over the limit, 1048577.
    script += std::string(kMaxTextFileBytes + 1 - script.size(), 'x');
    // Capturing has to start before the load and end right after it, or the warning would miss
    // err.
    testing::internal::CaptureStderr();
    Load(script);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(window.events.empty()) << "the dialogue stays empty";
    EXPECT_NE(err.find("mes.txt: 1048577 bytes, more than the 1048576 bytes a text file of the game may have; "
                       "the dialogue stays empty"),
              std::string::npos)
        << err;
    // One byte less is exactly the limit. The refused load added no events, so the single event
    // here comes from this one.
    Load(script.substr(0, kMaxTextFileBytes));
    EXPECT_EQ(window.events.size(), 1u) << "a script at the limit is read";
}

// Two states are covered: no event yet, where even "<face>4" is dropped, and an event without a
// message, where picture, background, option, box and text lines are dropped. A new event closes
// the previous message, so lines after it cannot fall back to that one.
TEST_F(ScriptParserTest, LinesWithNothingToApplyToAreSkipped) {
    Load(
        "stray\r\n<face>4\r\n<w>1,2,3,4,5,6\r\n<event>0\r\n<g>-1\r\n<bg>0\r\nrow\r\n<face>-1\r\nfirst\r\n"
        "<event>1\r\n<bg>0\r\n<option>2\r\n<w>1,2,3,4,5,6\r\n<g>-1\r\nstray\r\n<face>2\r\n");
    ASSERT_EQ(window.events.size(), 2u);
    ASSERT_EQ(window.events[0].messages.size(), 1u);
    const CMessageData& first = window.events[0].messages[0];
    EXPECT_EQ(first.rows, Strings{"first"});
    EXPECT_EQ(first.background, -1);
    EXPECT_TRUE(first.graphics.empty());
    // Lines between "<event>1" and its first "<face>" do not reach the previous event's message.
    ASSERT_EQ(window.events[1].messages.size(), 1u);
    const CMessageData& second = window.events[1].messages[0];
    EXPECT_EQ(second.face, 2);
    EXPECT_TRUE(second.rows.empty());
    EXPECT_EQ(second.background, -1);
    EXPECT_EQ(second.optionBox, -1);
    EXPECT_EQ(second.box, &window.messageBox);
}

// An empty path, a file that does not exist and an empty file all end the same way. The last check
// makes sure that the file which was opened is closed again.
TEST_F(ScriptParserTest, ScriptsThatCannotBeReadGiveNoEvents) {
    window.Load("", 100, 100);
    EXPECT_TRUE(window.events.empty());
    window.Load(dir.File("missing.txt"), 640, 480);
    EXPECT_TRUE(window.events.empty());
    Load("");
    EXPECT_TRUE(window.events.empty());
    EXPECT_EQ(installed.kit.Files().OpenCount(), 0u);
}

// A second load keeps the earlier events but starts without a current one. Its "stray" and "<bg>0"
// lines are therefore skipped and do not reach the message holding "one", whose background stays
// -1.
TEST_F(ScriptParserTest, ASecondLoadAppendsAndAppliesLinesToItsOwnEvents) {
    Load("<event>0\r\n<face>-1\r\none\r\n");
    Load("stray\r\n<bg>0\r\n<event>1\r\n<face>2\r\ntwo\r\n");
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(window.events[0].messages.at(0).rows, Strings{"one"});
    EXPECT_EQ(window.events[0].messages.at(0).background, -1);
    EXPECT_EQ(window.events[1].number, 1);
    EXPECT_EQ(window.events[1].messages.at(0).face, 2);
    EXPECT_EQ(window.events[1].messages.at(0).rows, Strings{"two"});
}

}  // namespace
