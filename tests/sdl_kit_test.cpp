// The SDL kit for real, under SDL's offscreen video driver, reading the back buffer's pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/make_kit.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_kit.h"
#include "test_support.h"

namespace {

// Colours are written 0xRRGGBB, as Pixel returns them. Grey is the colour SetUp clears to, so a
// grey pixel means that nothing was drawn there.
constexpr std::uint32_t kGrey = 0x808080, kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Each test starts with a new kit and a back buffer cleared to grey. It draws, then asks Pixel for
// colours. Pixel reads the whole back buffer once and answers from that copy, so a test that draws
// again must call Redraw before its next Pixel, or it sees the old picture.
class SdlKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit = MakeSdlKit();
        // A fatal failure here skips the test's body, but TearDown still runs and shuts the kit
        // down.
        ASSERT_EQ(kit->Start(), 0) << "the offscreen driver should always start";
        kit->SetPacing(false);
        // The colour has to be set before Clear, which fills with the colour set at that moment.
        kit->SetClearColour(128, 128, 128);
        kit->Clear();
    }
    void TearDown() override { kit->Shutdown(); }

    int Load(const char* name) {
        return kit->LoadImage(test::SourcePath(std::string("tests/fixtures/images/") + name));
    }
    std::uint32_t Pixel(int x, int y) {
        if (pixels.empty()) kit->ReadBackBuffer(pixels);
        // Rows lie one after another from the top, so (10, 2) on a 640-wide screen is element 2 *
        // 640 + 10 = 1290. Both coordinates must be on the screen, as the index is not checked.
        return pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
    }
    // Draws nothing itself: it drops the copy, and the next Pixel reads the back buffer anew.
    void Redraw() { pixels.clear(); }

    std::unique_ptr<CHostKit> kit;
    std::vector<std::uint32_t> pixels;
};

// A depth of 24 is refused with -1, while 8, 16 and 32 are taken.
TEST_F(SdlKitTest, ScreenModeAcceptsOnlyItsDepths) {
    EXPECT_EQ(kit->SetScreenMode(640, 480, 24, 60), -1);
    for (int bits : {8, 16, 32}) EXPECT_EQ(kit->SetScreenMode(640, 480, bits, 60), 0);
    EXPECT_EQ(kit->SetDrawTarget(kBackBuffer), 0);
}

// The picture's four pixels in a row are green, red, see-through and blue. Drawn with the flag,
// the first and third let the grey through for different reasons: one by its colour, the other by
// its alpha.
TEST_F(SdlKitTest, TransparentColourAndAlphaChannelAreSkipped) {
    int key = Load("key.png");
    ASSERT_GE(key, 0);
    kit->DrawImage(10, 10, key, true);
    EXPECT_EQ(Pixel(10, 10), kGrey) << "pure green is the transparent colour";
    EXPECT_EQ(Pixel(11, 10), kRed);
    EXPECT_EQ(Pixel(12, 10), kGrey) << "the PNG's own transparent pixel";
    EXPECT_EQ(Pixel(13, 10), kBlue);
    Redraw();
    // Drawn ten rows lower, so that what the first drawing left cannot be taken for this one.
    kit->DrawImage(10, 20, key, false);
    EXPECT_EQ(Pixel(10, 20), 0x00FF00u) << "without the flag, green is drawn";
}

TEST_F(SdlKitTest, AlphaBlendingAtAnOpacity) {
    kit->SetBlend(kBlendAlpha, 100);
    kit->DrawRect(0, 0, 10, 10, CKit::Colour(255, 255, 255), true);
    // The blend is a state of the kit that stays until it is changed, so it is put back before
    // anything else is drawn.
    kit->SetBlend(kBlendNone, 0);
    // 128 + (255 - 128) * 100 / 255 = 177.8
    std::uint32_t p = Pixel(5, 5);
    // The shift takes the red byte and the mask the blue one. A tolerance of 2 allows for the
    // rounding of different renderers.
    EXPECT_NEAR(static_cast<int>(p >> 16), 178, 2);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 178, 2);
    // Images take the opacity too.
    Redraw();
    int pair = Load("pair.png");
    kit->SetBlend(kBlendAlpha, 128);
    kit->DrawImage(100, 100, pair, true);
    kit->SetBlend(kBlendNone, 0);
    // The left pixel is red over grey at 128 of 255: red becomes 128 + 127 * 128 / 255 = 191.7,
    // and green, which the picture lacks, falls to 128 * 127 / 255 = 63.7.
    EXPECT_NEAR(static_cast<int>(Pixel(100, 100) >> 16), 191, 2);
    EXPECT_NEAR(static_cast<int>((Pixel(100, 100) >> 8) & 0xFF), 64, 2);
}

// The point given is the picture's centre. Unturned, the 20 x 10 picture would cover x 90 to 109
// and y 95 to 104. After the quarter turn it covers y 90 to 109 instead, which is why (100, 93) is
// painted and (90, 100) is not.
TEST_F(SdlKitTest, PositiveAngleTurnsClockwise) {
    int pair = Load("pair.png");
    ASSERT_GE(pair, 0);
    // Red left, blue right, scaled to 20 x 10 and turned a quarter clockwise: red on top.
    kit->DrawImageRotated(100, 100, 10.0, 3.141592653589793 / 2, pair, true, false);
    EXPECT_EQ(Pixel(100, 93), kRed);
    EXPECT_EQ(Pixel(100, 106), kBlue);
    EXPECT_EQ(Pixel(90, 100), kGrey) << "the long side now stands upright";
    // Mirrored without turning: blue on the left.
    kit->DrawImageRotated(300, 100, 10.0, 0.0, pair, true, true);
    // Needed before the next Pixel, because the three checks above filled the copy before the
    // mirrored picture was drawn.
    Redraw();
    EXPECT_EQ(Pixel(293, 100), kBlue);
    EXPECT_EQ(Pixel(306, 100), kRed);
}

// A rectangle from (100, 260) to (300, 280) paints x 100 to 299 and y 260 to 279. The outline
// follows the same rule: from 10 to 20, its right and bottom edges lie at 19.
TEST_F(SdlKitTest, RectangleSecondCornerIsExclusive) {
    kit->DrawRect(100, 260, 300, 280, CKit::Colour(255, 0, 0), true);
    EXPECT_EQ(Pixel(100, 260), kRed);
    EXPECT_EQ(Pixel(299, 279), kRed);
    EXPECT_EQ(Pixel(300, 279), kGrey);
    EXPECT_EQ(Pixel(299, 280), kGrey);
    EXPECT_EQ(Pixel(99, 260), kGrey);
    Redraw();
    kit->DrawRect(10, 10, 20, 20, CKit::Colour(255, 255, 255), false);
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(19, 15), kWhite);
    EXPECT_EQ(Pixel(15, 19), kWhite);
    EXPECT_EQ(Pixel(15, 15), kGrey) << "an outline leaves the inside alone";
}

// The radius itself is inside: around 200 with radius 32, 232 and 168 are painted and 233 is not.
// The point (224, 224) lies about 33.9 from the centre, just too far.
TEST_F(SdlKitTest, Circles) {
    kit->DrawCircle(200, 200, 32, CKit::Colour(255, 255, 255), true);
    EXPECT_EQ(Pixel(200, 200), kWhite);
    EXPECT_EQ(Pixel(232, 200), kWhite);
    EXPECT_EQ(Pixel(200, 168), kWhite);
    EXPECT_EQ(Pixel(233, 200), kGrey);
    EXPECT_EQ(Pixel(224, 224), kGrey) << "the corner of the bounding square is outside";
    Redraw();
    kit->DrawCircle(400, 200, 20, CKit::Colour(255, 0, 0), false);
    EXPECT_EQ(Pixel(420, 200), kRed);
    EXPECT_EQ(Pixel(400, 180), kRed);
    EXPECT_EQ(Pixel(400, 200), kGrey);
    // A translucent filled circle blends each pixel once: its rows never overlap.
    Redraw();
    kit->SetBlend(kBlendAlpha, 100);
    kit->DrawCircle(100, 400, 32, CKit::Colour(255, 255, 255), true);
    kit->SetBlend(kBlendNone, 0);
    // A row painted twice would stand out: white at 100 turns 128 into about 178 the first time
    // and about 208 the second.
    for (int y : {370, 385, 400, 415, 430}) EXPECT_EQ(Pixel(100, y), Pixel(100, 400)) << y;
}

// At 3x each source pixel becomes a 3 x 3 block, red on x 297 to 299 and blue on 300 to 302.
// Smoothing would mix the two colours at the border, so the exact values next to it are the proof.
// Stretched to 40, the border falls between 19 and 20.
TEST_F(SdlKitTest, ScalingIsNearestNeighbour) {
    int checker = Load("checker.png");
    ASSERT_GE(checker, 0);
    // 2 x 2 at 3x: 6 x 6 pixels from (297, 297), hard edges at x 300.
    kit->DrawImageRotated(300, 300, 3.0, 0.0, checker, true, false);
    EXPECT_EQ(Pixel(297, 297), kRed);
    EXPECT_EQ(Pixel(299, 297), kRed);
    EXPECT_EQ(Pixel(300, 297), kBlue);
    EXPECT_EQ(Pixel(302, 302), kRed);
    Redraw();
    kit->DrawImageStretched(0, 0, 40, 40, checker, true);
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 19), kBlue);
}

TEST_F(SdlKitTest, KeptTexturesDrawTheSameEveryFrame) {
    // The kit keeps scaled pictures, fill colours and pictures blended over the clear colour after
    // their first draw; later frames must look exactly like the first, per tile, transparency
    // flag, opacity and clipped rectangle.
    int tiles[2] = {-1, -1};
    // The picture is cut into two tiles of 1 x 1, so tiles[0] is red and tiles[1] is blue. If both
    // shared one kept scaled picture, the second would come out red.
    ASSERT_EQ(kit->LoadTiledImage(test::SourcePath("tests/fixtures/images/pair.png"), 2, 2, 1, 1, 1, tiles), 0);
    const int key = Load("key.png");  // green (the transparent colour), red, see-through, blue
    std::vector<std::uint32_t> first;
    const int pair = Load("pair.png");  // opaque: red, blue
    // The first frame makes the kept textures, and the second draws from them.
    for (int frame = 0; frame < 2; ++frame) {
        kit->SetClearColour(128, 128, 128);
        kit->Clear();
        Redraw();
        // The frame's first picture at an opacity blends over the colour the frame was cleared
        // with, whatever the clear colour is set to afterwards.
        kit->SetClearColour(0, 0, 0);
        kit->SetBlend(kBlendAlpha, 128);
        kit->DrawImage(300, 300, pair, true);
        kit->SetBlend(kBlendAlpha, 255);
        kit->DrawRect(300, 310, 310, 320, CKit::Colour(255, 255, 255), true);
        kit->DrawImage(300, 330, pair, false);
        kit->SetBlend(kBlendNone, 0);
        kit->DrawImageRotated(20, 20, 10.0, 0.0, tiles[0], true, false);
        kit->DrawImageRotated(50, 20, 10.0, 0.0, tiles[1], true, false);
        // Four source pixels over 40 screen pixels make blocks of 10, so the checks at 105, 115,
        // 125 and 135 each hit the middle of one.
        kit->DrawImageStretched(100, 0, 140, 10, key, true);
        kit->DrawImageStretched(100, 20, 140, 30, key, false);
        kit->SetBlend(kBlendAlpha, 128);
        kit->DrawImageStretched(200, 0, 240, 10, key, true);
        // Both rectangles reach off the screen. This one leaves x 0 to 9 and y 400 to 479 visible,
        // so (0, 479) is a corner of what remains and (10, 440) is already outside.
        kit->DrawRect(-10, 400, 10, 500, CKit::Colour(255, 255, 255), true);
        kit->DrawRect(600, 400, 700, 410, CKit::Colour(0, 0, 0), true);
        kit->SetBlend(kBlendNone, 0);

        EXPECT_EQ(Pixel(16, 16), kRed) << frame;
        EXPECT_EQ(Pixel(54, 24), kBlue) << frame << ": each tile is scaled on its own";
        EXPECT_EQ(Pixel(105, 5), kGrey) << frame;
        EXPECT_EQ(Pixel(115, 5), kRed) << frame;
        EXPECT_EQ(Pixel(125, 5), kGrey) << frame;
        EXPECT_EQ(Pixel(135, 5), kBlue) << frame;
        EXPECT_EQ(Pixel(105, 25), 0x00FF00u) << frame << ": without the flag, green is drawn";
        EXPECT_NEAR(static_cast<int>(Pixel(215, 5) >> 16), 191, 2) << frame;
        EXPECT_NEAR(static_cast<int>((Pixel(215, 5) >> 8) & 0xFF), 64, 2) << frame;
        EXPECT_EQ(Pixel(245, 5), kGrey) << frame;
        EXPECT_NEAR(static_cast<int>(Pixel(0, 479) & 0xFF), 192, 2) << frame << ": white at 128 over grey";
        EXPECT_EQ(Pixel(10, 440), kGrey) << frame;
        EXPECT_NEAR(static_cast<int>(Pixel(639, 405) & 0xFF), 64, 2) << frame << ": black at 128 over grey";
        EXPECT_EQ(Pixel(639, 410), kGrey) << frame;
        EXPECT_NEAR(static_cast<int>(Pixel(300, 300) >> 16), 191, 2) << frame << ": red at 128 over grey";
        EXPECT_NEAR(static_cast<int>((Pixel(300, 300) >> 8) & 0xFF), 64, 2) << frame;
        EXPECT_EQ(Pixel(302, 300), kGrey) << frame;
        EXPECT_EQ(Pixel(305, 315), kWhite) << frame << ": full opacity covers";
        EXPECT_EQ(Pixel(300, 330), kRed) << frame;
        EXPECT_EQ(Pixel(301, 330), kBlue) << frame;
        // The Pixel calls above have filled the copy by now, so the whole first frame is kept for
        // the comparison after the loop and not just the points checked.
        if (frame == 0) first = pixels;
    }
    EXPECT_EQ(pixels, first);
}

TEST_F(SdlKitTest, TilesAndFailures) {
    // The value -7 is one the kit is not expected to hand out, so it shows which elements were
    // written. Three tiles leave the fourth alone, and a failed load leaves the array as it was.
    int handles[4] = {-7, -7, -7, -7};
    EXPECT_EQ(kit->LoadTiledImage(test::SourcePath("tests/fixtures/images/tiles.png"), 3, 3, 1, 2, 2, handles), 0);
    int w = 0, h = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kit->ImageSize(handles[i], &w, &h), 0);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
    }
    EXPECT_EQ(handles[3], -7);
    int more[4] = {-7, -7, -7, -7};
    EXPECT_EQ(kit->LoadTiledImage(test::SourcePath("tests/fixtures/images/tiles.png"), 4, 4, 1, 2, 2, more), -1)
        << "too small for four tiles";
    EXPECT_EQ(kit->LastLoadFailure(), LoadFailure::TooSmall);
    EXPECT_EQ(more[0], -7);
    EXPECT_EQ(kit->LoadImage("no/such/file.png"), -1);
    EXPECT_EQ(kit->LastLoadFailure(), LoadFailure::NotFound);
    EXPECT_EQ(kit->LoadImage(test::SourcePath("tests/test_support.h")), -1) << "not an image";
    EXPECT_EQ(kit->LastLoadFailure(), LoadFailure::NotAPicture);
    EXPECT_GT(Load("pair.png"), 0);
    // The reason belongs to the latest load: a success clears what the failures before it had set.
    EXPECT_EQ(kit->LastLoadFailure(), LoadFailure::None);
    // Drawing with a bad handle draws nothing.
    kit->DrawImage(0, 0, -1, true);
    kit->DrawImageRotated(50, 50, 1.0, 0.0, 9999, true, false);
    EXPECT_EQ(Pixel(0, 0), kGrey);
}

TEST_F(SdlKitTest, WindowShowsTheBackBufferAndKeepsItAfterPresent) {
    // The cast reaches members that the general kit interface does not offer, such as ReadWindow.
    auto& sdl = static_cast<CSdlKit&>(*kit);
    EXPECT_FALSE(sdl.PresentsOnRefresh()) << "nothing to wait for on the offscreen driver: the kit's clock paces";
    kit->DrawRect(0, 0, 10, 10, CKit::Colour(255, 0, 0), true);
    kit->Present();
    Redraw();
    EXPECT_EQ(Pixel(5, 5), kRed) << "the back buffer keeps the frame until the next Clear (the pause draws over it)";
    std::vector<std::uint32_t> window;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl.ReadWindow(window, &width, &height));
    ASSERT_EQ(width * height, 640 * 480) << "the offscreen display fits 1x";
    // The copy was filled by the Pixel call after Present, so this compares the window with the
    // back buffer as it stood after showing the frame.
    EXPECT_EQ(window, pixels);
}

TEST_F(SdlKitTest, WhatARendererResetLosesIsMadeAgain) {
    // Direct3D empties target textures when the window is resized or switched to full screen
    // (SDL_RENDER_TARGETS_RESET), and every texture when its device is lost
    // (SDL_RENDER_DEVICE_RESET). The same frame drawn after the event must look as before it:
    // scaled and blended pictures, fills, text and the pictures themselves made again; and a held
    // picture (the pause), which no frame draws again, is back in the back buffer.
    auto& sdl = static_cast<CSdlKit&>(*kit);
    const int pair = Load("pair.png");
    const int key = Load("key.png");
    const int font = kit->CreateFont("", 20, 0, kFontAntialias, 0, -1, false);
    ASSERT_GT(pair, 0);
    ASSERT_GT(key, 0);
    // The same calls in the same order each time, so two results can differ only through what the
    // kit keeps between frames. It reads the back buffer directly, since a whole picture is
    // compared.
    auto drawFrame = [&] {
        kit->SetClearColour(128, 128, 128);
        kit->Clear();
        kit->SetBlend(kBlendAlpha, 128);
        kit->DrawImage(300, 300, pair, true);                          // blended over the clear colour once and kept
        kit->DrawRect(0, 400, 640, 480, CKit::Colour(0, 0, 0), true);  // a kept one-colour fill
        kit->SetBlend(kBlendNone, 0);
        kit->DrawImageStretched(100, 0, 140, 10, key, true);           // scaled once and kept
        kit->DrawImageRotated(20, 20, 10.0, 0.0, pair, false, false);  // likewise
        kit->DrawImage(10, 200, key, false);
        kit->DrawText(200, 100, "Reset", CKit::Colour(255, 255, 255), font, CKit::Colour(0, 0, 0));
        Redraw();
        std::vector<std::uint32_t> drawn;
        kit->ReadBackBuffer(drawn);
        return drawn;
    };
    const struct {
        Uint32 event;
        bool device;
    } cases[] = {{SDL_RENDER_TARGETS_RESET, false}, {SDL_RENDER_DEVICE_RESET, true}};
    for (const auto& c : cases) {
        // Drawing first also makes the kept textures, so that there is something to spoil.
        const std::vector<std::uint32_t> before = drawFrame();
        sdl.SpoilTexturesAsAReset(c.device);
        // Shows that the spoiling works. Without it, the equal frames after the event would prove
        // nothing.
        EXPECT_NE(drawFrame(), before) << c.event << ": the spoiled textures show when nothing remakes them";
        SDL_Event event{};
        event.type = c.event;
        // SDL_PushEvent returns 1 when the event was queued. SDL copies the event, so the same
        // variable can be pushed again below.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        ASSERT_EQ(kit->ProcessMessages(), 0);
        EXPECT_TRUE(kit->ReadEvents().redrawNeeded) << c.event << ": the window is presented again";
        EXPECT_EQ(drawFrame(), before) << c.event;

        // A held picture: shown by PresentNow, then lost before it could be shown again.
        kit->SetBlend(kBlendAlpha, 128);
        kit->DrawRect(0, 0, 640, 480, CKit::Colour(0, 0, 0), true);
        kit->SetBlend(kBlendNone, 0);
        kit->PresentNow();
        std::vector<std::uint32_t> held;
        ASSERT_TRUE(kit->ReadBackBuffer(held));
        sdl.SpoilTexturesAsAReset(c.device);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        ASSERT_EQ(kit->ProcessMessages(), 0);
        // Nothing is drawn between the event and this reading, so the picture can come back only
        // from what the kit itself kept.
        std::vector<std::uint32_t> after;
        ASSERT_TRUE(kit->ReadBackBuffer(after));
        EXPECT_EQ(after, held) << c.event << ": the paused picture is back";
    }
}

// The icon's part must lie wholly inside the picture: 64 + 64 = 128 just fits, 65 + 64 = 129 does
// not. A width of 0 is refused as well.
TEST_F(SdlKitTest, WindowIconFromAPartOfAPicture) {
    const std::string cook = test::SourcePath("file/gra/chara.png");  // 128 x 64
    EXPECT_EQ(kit->SetWindowIcon(cook, 0, 0, 64, 64), 0);
    EXPECT_EQ(kit->SetWindowIcon(cook, 64, 0, 64, 64), 0);
    EXPECT_EQ(kit->SetWindowIcon(cook, 65, 0, 64, 64), -1) << "outside the picture";
    EXPECT_EQ(kit->SetWindowIcon(cook, 0, 0, 0, 64), -1);
    EXPECT_EQ(kit->SetWindowIcon("no/such/picture.png", 0, 0, 64, 64), -1);
    EXPECT_TRUE(kit->IsWindowed());
    EXPECT_EQ(kit->WindowScale(), 1);
}

// An opacity of 10 would leave red near 123, since 128 + (10 - 128) * 10 / 255 is about 123.4. The
// exact 0x0A141E shows that the clear replaces the pixels and does not blend.
TEST_F(SdlKitTest, ClearUsesTheClearColourWhateverTheBlend) {
    kit->SetClearColour(10, 20, 30);
    kit->SetBlend(kBlendAlpha, 10);
    kit->Clear();
    kit->SetBlend(kBlendNone, 0);
    EXPECT_EQ(Pixel(320, 240), 0x0A141Eu);
}

}  // namespace
