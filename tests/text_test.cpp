// The SDL kit's fonts and text under the offscreen driver, read back as pixels: faces, sizes,
// edges, anti-aliasing, Shift-JIS strings, the rendered-string cache and formatted text; and the
// recording kit's text and message-box log.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/recording/recording_kit.h"
#include "kit/sdl/sdl_kit.h"
#include "test_support.h"

namespace {

// Draws text over a plain grey screen, reads the back buffer back, and judges the result by how
// many pixels changed, where they lie and which colours they have, instead of comparing stored
// pictures. The fixture starts an SDL kit for its tests; a test that must choose settings before
// the start builds its own kit. Bounds are loose where the face decides the exact shape, and exact
// where solid glyphs leave only the text and edge colours. What pixels can't show, such as the
// exact text of a draw, is read from counters, font sources or the recording kit's log.
constexpr std::uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF, kRed = 0xFF0000;
const char kFontFile[] = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
// りょうり料理ｱ① in Shift-JIS: kana, kanji, a half-width katakana and a code page 932 extra.
const std::string kJapanese = "\x82\xE8\x82\xE5\x82\xA4\x82\xE8\x97\xBF\x97\x9D\xB1\x87\x40";
const std::string kKanji = "\x97\xBF";  // 料

// The start values lie outside the screen on the far side, so the first inked pixel replaces all
// four bounds. With no ink, count stays 0, left and top stay at 1 << 30 and right and bottom at
// -1. A check such as left >= 100 then passes by itself, so a test needs a check on count or
// height beside it.
struct CInk {
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // bounds inclusive
};

class TextTest : public ::testing::Test {
protected:
    // The clear colour must stay equal to kGrey, as Ink takes every other value for text. If Start
    // fails, the assertion ends SetUp and gtest skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(kit.Start(), 0);
        kit.SetPacing(false);
        kit.SetClearColour(128, 128, 128);
        kit.Clear();
    }
    void TearDown() override { kit.Shutdown(); }

    // The pixels that are not the grey background, within a rectangle.
    CInk Ink(int x1, int y1, int x2, int y2) {
        // The buffer holds the whole screen row by row, so pixel (x, y) is at y * kScreenWidth +
        // x. The right and lower limits are excluded, and nothing clips the rectangle: callers
        // must keep it within the screen.
        std::vector<std::uint32_t> pixels;
        kit.ReadBackBuffer(pixels);
        CInk ink;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                if (pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] == kGrey) continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        return ink;
    }
    // The pixels of exactly one colour, within a rectangle (the whole screen by default).
    int Count(std::uint32_t colour, int x1 = 0, int y1 = 0, int x2 = kScreenWidth, int y2 = kScreenHeight) {
        // The match is exact, so a smoothed or blended pixel counts for neither the text colour
        // nor the background.
        std::vector<std::uint32_t> pixels;
        kit.ReadBackBuffer(pixels);
        int count = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                count += pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] == colour;
        return count;
    }

    // gtest builds a new fixture object for each test, so the fonts made in one test are not in
    // the next one's kit.
    CSdlKit kit;
};

TEST_F(TextTest, JapaneseDrawsInTheDefaultFace) {
    const int font = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    ASSERT_GE(font, 1);
    EXPECT_NE(kit.FontSource(font), "") << "the system has a Japanese face (fonts-vlgothic)";
    kit.DrawText(100, 100, kJapanese, kWhite, font, 0);
    const CInk ink = Ink(0, 0, kScreenWidth, kScreenHeight);
    // This also guards the bounds below, which would pass on an empty screen. Seven full
    // characters and a half one at 22 pixels come to about 165; the limit of 126 leaves room for
    // narrower kana.
    EXPECT_GT(ink.count, 300);
    // Eight characters of about 22 pixels (the katakana half as wide) reach far to the right.
    EXPECT_GT(ink.right - ink.left, 7 * 18);
    EXPECT_GE(ink.left, 100);
    EXPECT_GE(ink.top, 100);
}

TEST_F(TextTest, UndecodableByteDoesNotStopTheString) {
    const int font = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    const int whole = kit.TextWidth(kKanji + kKanji, font);
    const int broken = kit.TextWidth(kKanji + "\x80" + kKanji, font);
    ASSERT_GT(whole, 0);
    EXPECT_GT(broken, whole) << "the bad byte shows as a replacement and the second kanji follows";
    kit.DrawText(0, 0, kKanji + "\x80" + kKanji, kWhite, font, 0);
    // The text starts at x = 0, so its widths are also screen positions. The strip is as wide as
    // one kanji and ends where the text ends: with whole = 44 and broken = 55 it covers x from 33
    // to 54. Ink there means that decoding went on after the bad byte.
    EXPECT_GT(Ink(broken - whole / 2, 0, broken, 30).count, 20) << "ink of the second kanji";
}

TEST_F(TextTest, SizeIsTheLineHeightInPixels) {
    for (int size : {12, 22, 24, 40}) {
        // Without this, the ink of the previous size would still be on the screen and widen the
        // bounds.
        kit.Clear();
        const int font = kit.CreateFont("", size, 0, kFontAntialias, 0, -1, false);
        kit.DrawText(50, 50, kKanji + kKanji, kWhite, font, 0);
        // For size 12 the line covers rows 50 to 61, and the check on the bottom allows row 62.
        const CInk ink = Ink(0, 0, kScreenWidth, kScreenHeight);
        EXPECT_GE(ink.top, 50) << size;
        EXPECT_GE(ink.left, 50) << size;
        // Hinting may round a stroke one row past the line's last pixel, never more.
        EXPECT_LE(ink.bottom, 50 + size) << size;
        // Both bounds are inclusive, hence the + 1. For size 22 at least 16 rows are needed. This
        // check also fails when nothing was drawn, since the bottom is then -1 and the top 1 <<
        // 30.
        EXPECT_GE(ink.bottom - ink.top + 1, size * 3 / 4) << size << ": the kanji fills most of the line";
    }
}

TEST_F(TextTest, EdgeIsDrawnBeneathInTheEdgeColour) {
    // Solid glyphs, so that the edge and the glyphs are exactly their colours.
    const int plain = kit.CreateFont("", 24, 2, 0, 0, -1, false);
    // The size argument of -1 leaves the width to the kit, and the checks below expect one pixel;
    // the next font asks for 3.
    const int edged = kit.CreateFont("", 24, 2, kFontEdge, 0, -1, false);
    const int wide = kit.CreateFont("", 24, 2, kFontEdge, 0, 3, false);
    kit.DrawText(20, 20, "88", kWhite, plain, kRed);
    // This counts over the whole screen, so it has to come before the two draws that do produce
    // red.
    EXPECT_EQ(Count(kRed), 0) << "no edge without the edge bit";
    kit.DrawText(20, 80, "88", kWhite, edged, kRed);
    kit.DrawText(20, 140, "88", kWhite, wide, kRed);
    // The three texts are drawn 60 rows apart, and each rectangle holds just one of them with its
    // edge. That is why the tops are compared with + 60, while the left and right bounds compare
    // directly.
    const CInk without = Ink(0, 10, 200, 60), withEdge = Ink(0, 70, 200, 130), wideEdge = Ink(0, 130, 200, 190);
    const int red = Count(kRed, 0, 70, 200, 130), white = Count(kWhite, 0, 70, 200, 130);
    EXPECT_GT(red, 30);
    EXPECT_GT(white, 30) << "the glyphs are drawn over their edge";
    // The sum holds only for solid glyphs: smoothing would add mixed colours that are in neither
    // count.
    EXPECT_EQ(red + white, withEdge.count) << "nothing but glyph and edge colours";
    EXPECT_EQ(withEdge.left, without.left - 1) << "a one-pixel edge";
    EXPECT_EQ(withEdge.right, without.right + 1);
    EXPECT_EQ(withEdge.top, without.top + 60 - 1);
    EXPECT_EQ(wideEdge.left, without.left - 3) << "edge size 3";
}

TEST_F(TextTest, AntialiasingBitChoosesSmoothOrSolidGlyphs) {
    const int solid = kit.CreateFont("", 24, 0, 0, 0, -1, false);
    const int smooth = kit.CreateFont("", 24, 0, kFontAntialias, 0, -1, false);
    kit.DrawText(20, 20, kJapanese, kWhite, solid, 0);
    const CInk solidInk = Ink(0, 0, kScreenWidth, 60);
    // Count covers the whole screen, so this must run while the solid text is the only one on it.
    EXPECT_EQ(solidInk.count, Count(kWhite)) << "solid glyphs have no in-between pixels";
    kit.DrawText(20, 100, kJapanese, kWhite, smooth, 0);
    // White is now counted for both texts, so taking off the solid one leaves the smooth text's
    // pure white. It must be less than that text's ink, which means that some of its pixels are
    // mixed with the background.
    EXPECT_LT(Count(kWhite) - solidInk.count, Ink(0, 90, kScreenWidth, 140).count);
}

TEST_F(TextTest, ThickFontsAreBold) {
    const int thin = kit.CreateFont("", 24, 2, 0, 0, -1, false);
    const int thick = kit.CreateFont("", 24, 9, 0, 0, -1, false);
    kit.DrawText(20, 20, kJapanese, kWhite, thin, 0);
    kit.DrawText(20, 100, kJapanese, kWhite, thick, 0);
    // Solid glyphs make the count a measure of stroke area. The thick text needs over a tenth more
    // ink: for 1000 thin pixels, more than 1100.
    EXPECT_GT(Ink(0, 90, kScreenWidth, 140).count, Ink(0, 0, kScreenWidth, 60).count * 11 / 10);
}

TEST_F(TextTest, TextTakesTheBlendOpacity) {
    const int solid = kit.CreateFont("", 24, 0, 0, 0, -1, false);
    kit.SetBlend(kBlendAlpha, 128);
    kit.DrawText(20, 20, kJapanese, kWhite, solid, 0);
    // The blend is a state of the kit that applies to later draws, so it is put back once the text
    // is drawn.
    kit.SetBlend(kBlendNone, 0);
    // 128 + (255 - 128) * 128 / 255 = 191.7
    EXPECT_EQ(Count(kWhite), 0);
    // 191.7 becomes 0xC0 when rounded and 0xBF when cut, and either is accepted.
    EXPECT_GT(Count(0xC0C0C0) + Count(0xBFBFBF), 100);
}

TEST_F(TextTest, RegisteredFontServesNamesThatMatchNothing) {
    // Failed registrations return 0 and use up no number, so the real font further down still
    // becomes number 1. The length 34 leaves out the string's closing zero.
    EXPECT_EQ(kit.RegisterFontMemory("not a font at all, just some words", 34), 0);
    EXPECT_EQ(kit.RegisterFontMemory(nullptr, 0), 0);
    // Made before the registration, so that the check after the cases can show that the new font
    // does not take over a handle that found its own family.
    const int system = kit.CreateFont("VL Gothic", 22, 0, kFontAntialias, 0, -1, false);
    EXPECT_NE(kit.FontSource(system).find(".ttf"), std::string::npos) << "a system family";

    std::vector<std::uint8_t> bytes = test::ReadBytes(kFontFile);
    ASSERT_FALSE(bytes.empty()) << kFontFile;
    EXPECT_EQ(kit.RegisterFontMemory(bytes.data(), bytes.size()), 1);
    // Overwriting comes before freeing, so a kit that had kept only the pointer would be left with
    // zeros or freed memory when it loads the glyphs drawn at the end.
    bytes.assign(bytes.size(), 0);  // the kit keeps its own copy
    bytes.clear();
    bytes.shrink_to_fit();

    const struct {
        const char* name;
        std::string face, source;
    } cases[] = {
        {"no such family", "No Such Face", "memory:1"},
        {"the game's face name", "\x83\x81\x83\x43\x83\x8A\x83\x49", "memory:1"},
        {"registered family first", "VL PGothic", "memory:1"},
        {"its Japanese family name", "VL P\x83\x53\x83\x56\x83\x62\x83\x4E", "memory:1"},
        {"any case", "vl pgothic", "memory:1"},
    };
    // The source "memory:1" names the registered font by the number that RegisterFontMemory
    // returned.
    for (const auto& c : cases) {
        const int font = kit.CreateFont(c.face, 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
        EXPECT_EQ(kit.FontSource(font), c.source) << c.name;
    }
    EXPECT_NE(kit.FontSource(system), "memory:1") << "a system family still matches itself";
    // New glyphs come from the kept bytes.
    const int font = kit.CreateFont("No Such Face", 24, 0, kFontAntialias, 0, -1, false);
    kit.DrawText(10, 10, kJapanese, kWhite, font, 0);
    EXPECT_GT(Ink(0, 0, kScreenWidth, 60).count, 300);
}

TEST_F(TextTest, DefaultFaceCanBeSet) {
    const int before = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    ASSERT_EQ(kit.SetDefaultFontFace("VL PGothic"), 0);
    const int after = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    // The source of a system font contains its file name, so the face is recognised by a part of
    // that name. The check after it relies on the built-in default being another file.
    EXPECT_NE(kit.FontSource(after).find("VL-PGothic"), std::string::npos) << kit.FontSource(after);
    EXPECT_EQ(kit.FontSource(before).find("VL-PGothic"), std::string::npos) << "fonts made before keep their face";
}

TEST(TextWithoutSystemFontsTest, DefaultFaceIsTheLatestRegisteredAtDrawingTime) {
    CSdlKit kit;
    // The fixture's kit is already started when a test body runs, so this test makes its own and
    // turns the system fonts off before Start.
    kit.UseSystemFonts(false);
    ASSERT_EQ(kit.Start(), 0);
    kit.SetClearColour(128, 128, 128);
    kit.Clear();
    // Made before any font is registered, as the message window's font is.
    const int font = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    ASSERT_GE(font, 1);
    // The handle is valid although no face stands behind it yet; an empty source tells the two
    // apart.
    EXPECT_EQ(kit.FontSource(font), "");
    kit.DrawText(10, 10, kJapanese, kWhite, font, 0);
    std::vector<std::uint32_t> pixels;
    kit.ReadBackBuffer(pixels);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kGrey), kScreenWidth * kScreenHeight) << "nothing to draw with";

    std::vector<std::uint8_t> bytes = test::ReadBytes(kFontFile);
    ASSERT_EQ(kit.RegisterFontMemory(bytes.data(), bytes.size()), 1);
    // The font is not made again: the same handle finds its face once one is registered.
    EXPECT_EQ(kit.FontSource(font), "memory:1");
    // The same text, colour and font as in the first draw, so an empty picture remembered from
    // that draw would show up here as missing ink.
    kit.DrawText(10, 10, kJapanese, kWhite, font, 0);
    kit.ReadBackBuffer(pixels);
    EXPECT_GT(kScreenWidth * kScreenHeight - std::count(pixels.begin(), pixels.end(), kGrey), 300);
    kit.Shutdown();
}

TEST(TextWithoutSystemFontsTest, AFontFileCutShortRegistersButCannotDraw) {
    const std::vector<std::uint8_t> whole = test::ReadBytes(kFontFile);
    const std::string digitsAndKana = "0123456789 \x82\xA0\x97\xBF";  // and "あ料" in Shift-JIS
    const struct {
        const char* name;
        std::size_t bytes;
        bool draws;
    } cases[] = {{"the whole font", whole.size(), true}, {"the first half", whole.size() / 2, false}};
    // A new kit for each case starts the numbering at 1 again and keeps the whole font from
    // standing in for the halved one.
    for (const auto& c : cases) {
        CSdlKit kit;
        kit.UseSystemFonts(false);
        ASSERT_EQ(kit.Start(), 0);
        // Registering succeeds for half a file too, so its result does not tell whether glyphs can
        // be loaded; FontCanDraw answers that.
        ASSERT_EQ(kit.RegisterFontMemory(whole.data(), c.bytes), 1) << c.name << ": it registers either way";
        const int font =
            kit.CreateFont("\x83\x81\x83\x43\x83\x8A\x83\x49", 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
        EXPECT_EQ(kit.FontCanDraw(font, digitsAndKana), c.draws) << c.name;
        EXPECT_EQ(kit.FontCanDraw(font, " "), true) << c.name << ": spaces are not asked for";
        // Only one font was made in this kit, so the next number belongs to none.
        EXPECT_FALSE(kit.FontCanDraw(font + 1, "0")) << "a bad handle";
        kit.Shutdown();
    }
}

TEST_F(TextTest, CacheRendersEachStringOnce) {
    const int font = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    // The counter is compared with its value here, so only the draws of this test matter.
    const long start = kit.TextRenders();
    kit.DrawText(10, 10, kJapanese, kWhite, font, 0);
    // Present and Clear begin a new frame, so the cached string has to outlive the one it was
    // first drawn in.
    kit.Present();
    kit.Clear();
    kit.DrawText(10, 10, kJapanese, kWhite, font, 0);
    EXPECT_EQ(kit.TextRenders() - start, 1) << "the next frame's same text renders no glyphs";
    EXPECT_GT(Ink(0, 0, kScreenWidth, 60).count, 300) << "and still draws";
    kit.DrawText(10, 100, kJapanese, kRed, font, 0);
    EXPECT_EQ(kit.TextRenders() - start, 2) << "another colour is another string";
    kit.DrawText(10, 100, "123", kWhite, font, 0);
    EXPECT_EQ(kit.TextRenders() - start, 3);
}

TEST_F(TextTest, CacheDropsTheLeastRecentlyDrawn) {
    const int font = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    kit.SetTextCacheCapacity(2);
    const long start = kit.TextRenders();
    for (const char* text : {"A", "B", "A", "C", "A", "B"}) kit.DrawText(10, 10, text, kWhite, font, 0);
    // A, B rendered; A found; C pushes out B (A was drawn later); A found; B rendered again.
    EXPECT_EQ(kit.TextRenders() - start, 4);
    EXPECT_EQ(kit.TextCacheSize(), 2u);
    // At this point the cache holds A and B. The next draw of A renders all the same, so lowering
    // the capacity also puts an end to the strings already kept.
    kit.SetTextCacheCapacity(0);
    kit.DrawText(10, 10, "A", kWhite, font, 0);
    kit.DrawText(10, 10, "A", kWhite, font, 0);
    EXPECT_EQ(kit.TextRenders() - start, 6) << "with no cache every draw renders";
}

TEST_F(TextTest, BadFontsAndEmptyText) {
    EXPECT_EQ(kit.CreateFont("", 0, 0, 0, 0, -1, false), -1);
    EXPECT_EQ(kit.CreateFont("", -5, 0, 0, 0, -1, false), -1);
    EXPECT_EQ(kit.CreateFont("", 100000, 0, 0, 0, -1, false), -1);
    // A width of -1 marks a bad handle, while empty text in a good font has the width 0.
    EXPECT_EQ(kit.TextWidth("A", -1), -1);
    const int font = kit.CreateFont("", 22, 0, 0, 0, -1, false);
    EXPECT_EQ(kit.TextWidth("", font), 0);
    kit.DrawText(10, 10, "A", kWhite, -1, 0);
    // The failed calls above returned no handle, so font is the only one and font + 1 was never
    // given out.
    kit.DrawText(10, 10, "A", kWhite, font + 1, 0);
    kit.DrawText(10, 10, "", kWhite, font, 0);
    EXPECT_EQ(Ink(0, 0, kScreenWidth, kScreenHeight).count, 0);
}

TEST_F(TextTest, FormattedTextIsCutAt2047Bytes) {
    const int font = kit.CreateFont("", 22, 0, 0, 0, -1, false);
    const std::string longText(5000, '8');
    kit.DrawFormat(0, 0, kWhite, font, "%s", longText.c_str());
    // The text runs off the screen, so pixels can't tell where it was cut. The recording kit below
    // checks the length.
    EXPECT_GT(Ink(0, 0, kScreenWidth, 30).count, 1000) << "the cut text is drawn across the screen";
    kit.DrawFormat(0, 100, kWhite, font, "%d", 1234);
    EXPECT_GT(Ink(0, 100, kScreenWidth, 130).count, 50);

    CRecordingKit recording;
    recording.Start();
    const int recorded = recording.CreateFont("", 24, 2, 3, 0, -1, false);
    recording.DrawFormat(5, 6, CKit::Colour(255, 0, 0), recorded, "%s|%d", longText.c_str(), 7);
    recording.DrawFormat(5, 6, 0, recorded, "%d", 120);
    ASSERT_EQ(recording.drawn.size(), 2u);
    // The number string is longer than the buffer, so the "|7" after it is lost as well. One byte
    // of the buffer goes to the closing zero.
    EXPECT_EQ(recording.drawn[0].text, std::string(kFormatBufferSize - 1, '8'));
    EXPECT_EQ(recording.drawn[1].text, "120");
}

TEST(RecordingKitTextTest, RecordsTextDrawsAndMessageBoxes) {
    CRecordingKit kit;
    kit.Start();
    const int font = kit.CreateFont("\x83\x81\x83\x43\x83\x8A\x83\x49", 24, 2, 3, 0, -1, false);
    ASSERT_EQ(font, 1);
    kit.DrawText(180, 230, kJapanese, CKit::Colour(255, 0, 0), font, CKit::Colour(0, 0, 255));
    // No font has the handle 7, so this call must leave no entry in the log.
    kit.DrawText(0, 0, "lost", 0, 7, 0);
    // An assertion that stops the test, because the first entry is read right after it.
    ASSERT_EQ(kit.drawn.size(), 1u) << "a bad font handle draws nothing";
    const CDrawCall& call = kit.drawn[0];
    EXPECT_EQ(call.kind, CDrawCall::Kind::Text);
    EXPECT_EQ(call.text, kJapanese);
    EXPECT_EQ(call.x1, 180);
    EXPECT_EQ(call.y1, 230);
    // Red is the high byte of the packed colour and blue the low one, which the edge colour checks
    // from the other end.
    EXPECT_EQ(call.colour, 0xFF0000u);
    EXPECT_EQ(call.edgeColour, 0x0000FFu);
    EXPECT_EQ(call.font, font);
    kit.ShowMessageBox("\x83\x74\x83\x48\x83\x93\x83\x67\x93\xC7\x8D\x9E\x8E\xB8\x94\x73", "");
    ASSERT_EQ(kit.messageBoxes.size(), 1u);
    EXPECT_EQ(kit.messageBoxes[0].second, "");
}

TEST(SdlMessageBoxTest, WritesToStandardErrorAndReturnsWithoutADisplay) {
    // With no display to reach, SDL's box fails at once instead of waiting for a click.
    unsetenv("DISPLAY");
    // SDL finds X11 through DISPLAY and Wayland through this variable, so both have to go. The
    // change lasts for the rest of the process.
    unsetenv("WAYLAND_DISPLAY");
    CSdlKit kit;
    ASSERT_EQ(kit.Start(), 0);
    // Capturing has to begin before the box is asked for, and GetCapturedStderr ends it.
    testing::internal::CaptureStderr();
    kit.ShowMessageBox("\x83\x74\x83\x48\x83\x93\x83\x67\x93\xC7\x8D\x9E\x8E\xB8\x94\x73", "");
    const std::string written = testing::internal::GetCapturedStderr();
    // The message went in as Shift-JIS and is looked for as UTF-8, so this checks the conversion
    // too.
    EXPECT_NE(written.find("フォント読込失敗"), std::string::npos) << written;
    kit.Shutdown();
}

}  // namespace
