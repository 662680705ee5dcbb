// The scene's drawing through the recording kit: the play screen's layers and the overlays of
// each state, checked against the screen layout.
#include <gtest/gtest.h>

#include <cmath>

#include "board/scene_drawing.h"
#include "game_harness.h"
#include "test_support.h"

namespace {

using Kind = CDrawCall::Kind;
using test::CGameHarness;
using test::MakeStage;

// Returns the first call of a kind at or after index from. A handle of -1 matches a call with any
// handle, which is how rectangles, circles and texts are looked up. The index goes to at only on a
// hit; on a miss the result is null and at keeps its old value, so callers assert the result
// before they use the index. The pointer leads into the given list and must be taken again once
// that list has changed.
const CDrawCall* Find(const std::vector<CDrawCall>& calls, Kind kind, int handle = -1, std::size_t from = 0,
                      std::size_t* at = nullptr) {
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].kind == kind && (handle == -1 || calls[i].handle == handle)) {
            if (at) *at = i;
            return &calls[i];
        }
    return nullptr;
}

// Counts the calls of a kind with the same -1 wildcard as Find. The bool of the comparison is
// added as 0 or 1.
int Count(const std::vector<CDrawCall>& calls, Kind kind, int handle = -1) {
    int n = 0;
    for (const CDrawCall& c : calls) n += c.kind == kind && (handle == -1 || c.handle == handle);
    return n;
}

// A harness in StartPrompt on stage 1 (recipe flour and sugar).
struct CPlayHarness : CGameHarness {
    // One frame in StageSetup lets the game's own logic build the stage and move on to the start
    // prompt, so the tests begin from real stage data. A test that sets another state or counter
    // does so after this frame and then runs its own.
    CPlayHarness() {
        game.stageIndex = 1;
        game.state = StageSetup;
        Frame();
    }
    // The kit's own list, not a copy: a reference kept across Frame shows the newer frame, and
    // pointers found in the older one must not be used any more.
    const std::vector<CDrawCall>& Drawn() const { return kit.lastPresented; }
};

// Calls are recorded in the order they are made, and a later one paints over an earlier one.
// Comparing their indexes therefore checks which layer lies on top.
TEST(DrawingTest, PlayScreenLayersComeInOrder) {
    CPlayHarness h;
    h.Frame();
    const auto& calls = h.Drawn();
    std::size_t background = 0, trash = 0, character = 0, score = 0, start = 0;
    ASSERT_TRUE(Find(calls, Kind::Image, h.game.imgBackground, 0, &background));
    EXPECT_EQ(calls[background].blendMode, kBlendAlpha);
    EXPECT_EQ(calls[background].blendOpacity, 150);
    EXPECT_FALSE(calls[background].transparent);
    ASSERT_TRUE(Find(calls, Kind::Rotated, h.game.imgTrashCan, 0, &trash));
    EXPECT_EQ(calls[trash].x1, 132);
    EXPECT_EQ(calls[trash].y1, 227);
    ASSERT_TRUE(Find(calls, Kind::Rotated, h.game.sprites[7]->handles[0], 0, &character));
    EXPECT_EQ(calls[character].scale, 2.0);
    EXPECT_EQ(calls[character].x1, 450);
    ASSERT_TRUE(Find(calls, Kind::Image, h.game.imgScore, 0, &score));
    EXPECT_EQ(calls[score].x1, 170);
    // The search starts at the score picture, so a text drawn before it cannot be mistaken for the
    // score's digits.
    const CDrawCall* number = Find(calls, Kind::Text, -1, score);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text, "0");
    EXPECT_EQ(number->x1, 180);
    EXPECT_EQ(number->y1, 230);
    ASSERT_TRUE(Find(calls, Kind::Rotated, h.game.imgStart, 0, &start));
    EXPECT_LT(background, trash);
    EXPECT_LT(trash, character);
    EXPECT_LT(character, score);
    EXPECT_LT(score, start) << "the start picture is an overlay, over the play screen";
    // The 28 ring pictures, then the recipe box's three red outlines and its translucent fill.
    std::size_t frame = 0;
    // The first rectangle after the background is the recipe box's outer outline, and the calls
    // strictly between the two are the ring. With the background at index 10, for example, the
    // outline would have to be at 39: 39 - 10 - 1 = 28.
    ASSERT_TRUE(Find(calls, Kind::Rect, -1, background, &frame));
    EXPECT_EQ(frame - background - 1, 28u);
    // Each outline lies one pixel inside the one before: left edges 100, 101, 102 and bottom edges
    // 184, 183, 182. The fill continues the series with 103 and 181, so it meets the innermost
    // outline without covering it.
    for (int k = 0; k < 3; ++k) {
        const CDrawCall& outline = calls[frame + static_cast<std::size_t>(k)];
        EXPECT_EQ(outline.x1, 100 + k);
        EXPECT_EQ(outline.y2, 184 - k);
        EXPECT_EQ(outline.colour, 0xFF0000u);
        EXPECT_FALSE(outline.filled);
    }
    EXPECT_EQ(calls[frame + 3].blendOpacity, 80);
    EXPECT_EQ(calls[frame + 3].x1, 103);
    EXPECT_EQ(calls[frame + 3].y2, 181);
}

// Compares two frames of the same prompt that differ in one used square. The other turned pictures
// are the same in both, so the count must fall by exactly one.
TEST(DrawingTest, UsedSquaresDisappear) {
    CPlayHarness h;
    h.Frame();
    const int before = Count(h.Drawn(), Kind::Rotated);
    h.game.currentStage.panels[5].used = true;
    h.Frame();
    EXPECT_EQ(Count(h.Drawn(), Kind::Rotated), before - 1);
}

// The expected edges fit 101 + life * 198 / 100, rounded down: life 5 gives 110.9 and so 110, life
// 95 gives 289.1 and so 289. An empty gauge still has its edge at 101 and a full one ends at 299.
TEST(DrawingTest, LifeGaugeEdge) {
    struct Case {
        std::int32_t life, edge;
    } cases[] = {{0, 101}, {5, 110}, {50, 200}, {95, 289}, {100, 299}};
    for (const Case& c : cases) {
        CPlayHarness h;
        h.game.life = c.life;
        h.Frame();
        std::size_t outline = 0;
        // The gauge is known by its outline's corner at (100, 260), and the fill and the darker
        // shade must be the two calls right after it. Index 0 stands for not found, which works
        // because other layers are drawn before the gauge.
        for (std::size_t i = 0; i < h.Drawn().size(); ++i)
            if (h.Drawn()[i].kind == Kind::Rect && h.Drawn()[i].x1 == 100 && h.Drawn()[i].y1 == 260) outline = i;
        ASSERT_GT(outline, 0u);
        const CDrawCall& fill = h.Drawn()[outline + 1];
        const CDrawCall& shade = h.Drawn()[outline + 2];
        EXPECT_EQ(fill.x2, c.edge) << c.life;
        EXPECT_EQ(fill.colour, CKit::Colour(0, 200, 255));
        EXPECT_EQ(shade.x2, c.edge) << c.life;
        EXPECT_EQ(shade.y1, 275);
        EXPECT_EQ(shade.colour, CKit::Colour(0, 150, 205));
    }
}

TEST(DrawingTest, RecipeEntriesTurnSolidAndTheBannerFollows) {
    CPlayHarness h;
    // Recipe entries are the turned pictures at height 142. The lambda searches the last frame
    // anew at each use, because pointers from before a Frame would be stale.
    auto entries = [&h]() {
        std::vector<const CDrawCall*> found;
        for (const CDrawCall& c : h.Drawn())
            if (c.kind == Kind::Rotated && c.y1 == 142) found.push_back(&c);
        return found;
    };
    h.Frame();
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0]->x1, 137);
    EXPECT_EQ(entries()[1]->x1, 201);
    EXPECT_EQ(entries()[0]->blendOpacity, 150);
    EXPECT_EQ(entries()[0]->blendMode, kBlendAlpha);
    // With one of two entries collected, only that one loses its blend and the banner stays away.
    // The banner needs every entry of the recipe.
    h.game.currentStage.collected[0] = true;
    h.Frame();
    EXPECT_EQ(entries()[0]->blendMode, kBlendNone);
    EXPECT_EQ(entries()[1]->blendMode, kBlendAlpha);
    EXPECT_FALSE(Find(h.Drawn(), Kind::Image, h.game.imgGoCooking));
    h.game.currentStage.collected[1] = true;
    h.Frame();
    const CDrawCall* banner = Find(h.Drawn(), Kind::Image, h.game.imgGoCooking);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->x1, 100);
    EXPECT_EQ(banner->y1, 130);
    // An entry without its flag counts as still needed (and no flag is read past the end: one
    // set and dropped leaves its bit behind in the flags' storage).
    h.game.currentStage.collected.push_back(true);
    h.game.currentStage.collected.pop_back();
    // The recipe now has three entries but only two flags. Index 2 is past the flags' end, where
    // the dropped bit was true: reading it would draw the third entry solid and bring up the
    // banner, and both are checked below.
    h.game.currentStage.recipe.push_back(3);
    h.Frame();
    ASSERT_EQ(entries().size(), 3u);
    EXPECT_EQ(entries()[2]->blendMode, kBlendAlpha);
    EXPECT_FALSE(Find(h.Drawn(), Kind::Image, h.game.imgGoCooking));
}

TEST(DrawingTest, OnlyTheRingsSquaresAreDrawnWhateverTheStageHolds) {
    // A stage with more squares than the ring draws the ring's 28 and no more.
    CPlayHarness h;
    h.Frame();
    // Counts turned pictures at their own size, leaving out the recipe row at height 142 and the
    // enlarged character. Other pictures of that size may be counted too, but they are the same in
    // both frames, so the test compares counts and expects no fixed number.
    const auto ringDraws = [&h]() {
        int n = 0;
        for (const CDrawCall& c : h.Drawn()) n += c.kind == Kind::Rotated && c.scale == 1.0 && c.y1 != 142;
        return n;
    };
    const int drawn = ringDraws();
    // Two squares more than the ring has places. Drawing by the number of panels would read two
    // positions past the ring's end.
    h.game.currentStage.panels.resize(h.game.ring.size() + 2);
    h.Frame();
    EXPECT_EQ(ringDraws(), drawn);
}

TEST(DrawingTest, TilesOutsideTheSpriteAndFarObjectsAreSafe) {
    CPlayHarness h;
    CSprite sprite;
    // Every slot gets a real picture, so when nothing is drawn the tile number or the null sprite
    // is the cause, not an empty slot.
    for (int t = 0; t < CSprite::kSlots; ++t) sprite.handles[t] = h.game.imgStart;
    // These calls go straight to the drawing functions without a frame, so the test looks at the
    // list being recorded, drawn, and not at the last presented one. Clearing it first leaves only
    // the calls made here.
    h.kit.drawn.clear();
    // The two values just outside the valid tiles 0 to kSlots - 1, one at each end.
    for (std::int32_t tile : {-1, CSprite::kSlots}) DrawSpriteTile(&sprite, tile, 10, 10, 1.0, 0.0);
    DrawSpriteTile(nullptr, 0, 10, 10, 1.0, 0.0);
    EXPECT_TRUE(h.kit.drawn.empty()) << "no tile drawn";
    // An object that has fallen for hours is drawn at a pixel an int holds.
    CGameMain::CObject fallen;
    // 3.0e9 is beyond the largest 32-bit int, 2147483647, and converting such a float to int is
    // undefined in C++. The position has to be limited before the conversion, here to 1000000 on
    // either side.
    fallen.Reset(3.0e9f, -3.0e9f, 20.0f, Fall);
    fallen.sprite = &sprite;
    DrawObject(fallen);
    ASSERT_EQ(h.kit.drawn.size(), 1u);
    EXPECT_EQ(h.kit.drawn[0].x1, 1000000);
    EXPECT_EQ(h.kit.drawn[0].y1, -1000000);
}

TEST(DrawingTest, CursorCircleOnlyWhileACursorIsShown) {
    CPlayHarness h;
    h.Frame();
    EXPECT_EQ(Count(h.Drawn(), Kind::Circle), 0) << "cursor -1 at the start prompt";
    // The cursor is set by hand while the state stays at the start prompt, which shows that the
    // circle depends on the cursor and not on the state.
    h.game.cursor = 28;
    h.Frame();
    const CDrawCall* circle = Find(h.Drawn(), Kind::Circle);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->x1, 38);
    EXPECT_EQ(circle->y1, 38);
    EXPECT_EQ(circle->x2, 32);
    EXPECT_EQ(circle->blendOpacity, 100);
    EXPECT_TRUE(circle->filled);
}

// The white starts at 255 and loses 51 a frame: 255 - 1 * 51 = 204, 255 - 4 * 51 = 51, and 0 at
// frame 5, where the rectangle is still drawn. From frame 6 there is none, which the table writes
// as -1.
TEST(DrawingTest, WhiteFadeAfterAStop) {
    struct Case {
        std::int32_t state, frameCount, opacity;
    } cases[] = {{StageClear, 0, 255}, {StopPause, 1, 204}, {StopPause, 4, 51}, {StopPause, 5, 0}, {StopPause, 6, -1}};
    for (const Case& c : cases) {
        CPlayHarness h;
        h.game.state = c.state;
        h.game.frameCount = c.frameCount - 1;  // the state's logic advances it before the drawing
        h.Frame();
        const CDrawCall* fade = nullptr;
        // The fade has no handle to look for, so it is known by its white colour and its right
        // edge at 640. The last match counts.
        for (const CDrawCall& call : h.Drawn())
            if (call.kind == Kind::Rect && call.x2 == 640 && call.colour == 0xFFFFFFu) fade = &call;
        if (c.opacity < 0) {
            EXPECT_FALSE(fade) << c.frameCount;
        } else {
            ASSERT_TRUE(fade) << c.frameCount;
            EXPECT_EQ(fade->blendOpacity, c.opacity) << c.frameCount;
        }
    }
}

// The dish comes in from the right by 10 pixels a frame, x = 640 - 10 * f, so 350 at frame 29, and
// stands at 320 from frame 30. Then it swings by pi / 90 a frame: 15 frames to -pi / 6, 30 frames
// across to pi / 6 and 15 frames back to 0, where it stays from frame 90. The cases sit on both
// sides of each turning point.
TEST(DrawingTest, CookedDishSlidesInAndSwings) {
    const double pi = 3.141592653589793;
    struct Case {
        std::int32_t f;
        int x;
        double angle;
    } cases[] = {{1, 630, 0},        {29, 350, 0},
                 {30, 320, 0},       {44, 320, -14 * pi / 90},
                 {45, 320, -pi / 6}, {74, 320, 29 * pi / 90 - pi / 6},
                 {75, 320, pi / 6},  {89, 320, pi / 6 - 14 * pi / 90},
                 {90, 320, 0},       {120, 320, 0}};
    for (const Case& c : cases) {
        CPlayHarness h;
        h.game.stageIndex = 5;  // pudding
        h.game.state = StageClear;
        h.game.frameCount = c.f - 1;  // the logic advances it before the drawing
        h.Frame();
        // Stage 5 shows dish 4: the dish comes from the dishOfStage table and is not the stage
        // index.
        const CDrawCall* dish = Find(h.Drawn(), Kind::Rotated, h.game.imgDish[4]);
        ASSERT_TRUE(dish) << c.f;
        EXPECT_EQ(dish->x1, c.x) << c.f;
        EXPECT_EQ(dish->y1, 200);
        EXPECT_EQ(dish->scale, 3.0);
        EXPECT_NEAR(dish->angle, c.angle, 1e-6) << c.f;
        const CDrawCall* nice = Find(h.Drawn(), Kind::Rotated, h.game.imgNiceCooking);
        ASSERT_TRUE(nice);
        // The words turn by 2 * pi / 15 a frame and stop at frame 30, after 30 * 2 / 15 = 4 times
        // pi, which is two full turns.
        EXPECT_NEAR(nice->angle, std::min(c.f, 30) * 2 * pi / 15, 1e-9) << c.f;
    }
}

TEST(DrawingTest, CookedDishOutsideTheStageTableIsLeftOut) {
    // A stage index outside the table, or a stage whose dish the game lacks, draws no dish (and
    // reads nothing past the tables).
    const struct { std::int32_t stageIndex, dish; } cases[] = {{-1, 0}, {kStages, 0}, {3, -1}, {3, kDishes}};
    for (const auto& c : cases) {
        CPlayHarness h;
        h.game.stageIndex = c.stageIndex;
        // Only the rows for stage 3 change the table. In the other rows the stage index itself is
        // outside it, so writing there would be out of bounds in the test, and their dish value is
        // not used.
        if (c.stageIndex == 3) h.game.dishOfStage[3] = c.dish;
        h.game.state = StageClear;
        // By this frame a dish would have finished sliding in, so its absence cannot come from
        // looking too early.
        h.game.frameCount = 40;
        h.Frame();
        int dishes = 0;  // the dish is the one picture drawn three times its size
        for (const CDrawCall& call : h.Drawn()) dishes += call.kind == Kind::Rotated && call.scale == 3.0;
        EXPECT_EQ(dishes, 0) << "stage " << c.stageIndex << " dish " << c.dish;
        EXPECT_TRUE(Find(h.Drawn(), Kind::Rotated, h.game.imgNiceCooking)) << "the words still come";
    }
}

// The words turn by 2 * pi / 15 a frame up to frame 60, which makes 8 * pi or four turns. Frames
// 61 and 200 must give the same angle as 60.
TEST(DrawingTest, AllClearWordsSpinFourTurnsThenStand) {
    const double pi = 3.141592653589793;
    for (std::int32_t f : {1, 59, 60, 61, 200}) {
        CPlayHarness h;
        h.game.state = AllClear;
        h.game.frameCount = f - 1;  // the logic advances it before the drawing
        h.Frame();
        const CDrawCall* words = Find(h.Drawn(), Kind::Rotated, h.game.imgCong);
        ASSERT_TRUE(words) << f;
        EXPECT_NEAR(words->angle, std::min(f, 60) * 2 * pi / 15, 1e-9) << f;
    }
}

TEST(DrawingTest, GameOverCurtainFallsAndBounces) {
    CPlayHarness h;
    h.game.state = GameOver;
    h.game.frameCount = 59;
    // The curtain's position and speed are globals that outlive a game. Starting them at the
    // resting values shows that a new game over resets them; otherwise the curtain would be at the
    // bottom from its first frame.
    curtainBottom = 480.0f;  // as an earlier game over in this run left it
    curtainSpeed = 0.0f;
    std::vector<int> bottoms;
    for (int f = 60; f <= 130; ++f) {
        h.Frame();
        // Stays -1 when the frame has no opaque black rectangle of the full width, so a missing
        // curtain differs from one whose bottom is at 0.
        int bottom = -1;
        for (const CDrawCall& c : h.Drawn())
            if (c.kind == Kind::Rect && c.filled && c.colour == 0 && c.x2 == 640 && c.blendMode == kBlendNone)
                bottom = c.y2;
        bottoms.push_back(bottom);
    }
    // bottoms[i] is drawn at frameCount 60 + i; the frame with frameCount 60 draws none.
    EXPECT_EQ(std::vector<int>(bottoms.begin(), bottoms.begin() + 5), (std::vector<int>{-1, 0, 8, 17, 27}));
    // The fall gains one pixel a frame: 0, then 8, 9 and 10 more give 8, 17 and 27. After 24
    // steps, at frame 85, that is 24 * 8 + 276 = 468. The next step would reach 500, so the
    // curtain is held at 480 and bounces.
    EXPECT_EQ(bottoms[85 - 60], 468) << "the first bounce";
    EXPECT_EQ(bottoms[86 - 60], 480);
    EXPECT_LT(bottoms[90 - 60], 480) << "it rises again";
    for (int f = 127; f <= 130; ++f) EXPECT_EQ(bottoms[static_cast<std::size_t>(f - 60)], 480) << f;
    EXPECT_EQ(curtainSpeed, 0.0f);
    EXPECT_TRUE(Find(h.Drawn(), Kind::Rotated, h.game.imgGameOver));
}

TEST(DrawingTest, TitleShowsTheHighScores) {
    CGameHarness h;
    h.Frame();
    ASSERT_EQ(h.game.state, Title);
    const auto& calls = h.kit.lastPresented;
    std::size_t cover = 0;
    // The second search starts behind the first hit, so cover ends at the opaque background. The
    // score rows are then looked for from there on, since anything drawn earlier is painted over.
    ASSERT_TRUE(Find(calls, Kind::Image, h.game.imgBackground, 1, &cover));
    ASSERT_TRUE(Find(calls, Kind::Image, h.game.imgBackground, cover + 1, &cover)) << "drawn again, opaque";
    EXPECT_EQ(calls[cover].blendMode, kBlendNone);
    const CDrawCall* title = Find(calls, Kind::Stretched, h.game.imgTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->x2, 640);
    EXPECT_EQ(title->y2, 200);
    std::vector<std::pair<int, std::string>> rows;
    for (std::size_t i = cover; i < calls.size(); ++i)
        if (calls[i].kind == Kind::Text && calls[i].x1 == 60) rows.emplace_back(calls[i].y1, calls[i].text);
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{
                        {275, "50000"}, {307, "40000"}, {339, "20000"}, {371, "5000"}, {403, "1000"}}));
    // The panel behind them: the score window's blank box.
    bool panel = false;
    for (const CDrawCall& c : calls) panel = panel || (c.kind == Kind::Rect && c.filled && c.x1 == 50 && c.y1 == 250);
    EXPECT_TRUE(panel);
}

// The rows follow the table's length up to five: three scores give three rows, seven give five,
// and an empty table gives none without a read past its end.
TEST(DrawingTest, TitleShowsAtMostFiveScoresAndNoneItLacks) {
    const struct {
        std::vector<std::int32_t> table;
        std::size_t rows;
    } cases[] = {{{30, 20, 10}, 3}, {{70, 60, 50, 40, 30, 20, 10}, 5}, {{}, 0}};
    for (const auto& c : cases) {
        CGameHarness h;
        h.game.highScores = c.table;
        h.Frame();
        std::size_t rows = 0;
        for (const CDrawCall& call : h.kit.lastPresented) rows += call.kind == Kind::Text && call.x1 == 60;
        EXPECT_EQ(rows, c.rows) << c.table.size() << " scores";
    }
}

// The tile follows drawCounter / 30, even for the first and odd for the second: 29 / 30 = 0, 59 /
// 30 = 1, 60 / 30 = 2. The counter is a global, so each case sets it instead of relying on what
// earlier tests left.
TEST(DrawingTest, TitleCookTakesTurnsEveryThirtyFrames) {
    // The cook's two tiles, by frames drawn: 1-29 the first, 30-59 the second, from 60 again.
    const std::pair<int, int> cases[] = {{29, 0}, {30, 1}, {59, 1}, {60, 0}, {89, 0}, {90, 1}};
    for (const auto& c : cases) {
        CGameHarness h;
        drawCounter = c.first - 1;  // counted before the drawing
        h.Frame();
        ASSERT_EQ(h.game.state, Title);
        const CSprite* cook = h.game.sprites[SpriteCook].get();
        EXPECT_TRUE(Find(h.kit.lastPresented, Kind::Rotated, cook->handles[c.second])) << c.first;
        EXPECT_FALSE(Find(h.kit.lastPresented, Kind::Rotated, cook->handles[1 - c.second])) << c.first;
    }
}

TEST(DrawingTest, BlendIsResetAfterEveryTranslucentLayer) {
    // Over a whole stage's worth of frames in several states, opaque drawings never inherit a
    // blend: outlines, text, ring pictures and the frame's first clear are drawn without one.
    CPlayHarness h;
    std::vector<std::int32_t> states = {StartPrompt, Spinning, StopPause, StageClear, GameOver, AllClear, Title};
    for (std::int32_t state : states) {
        h.game.state = state;
        // A count of 2 puts the first StopPause frames inside the white fade, and the cursor
        // brings up the translucent circle. Without such layers there would be no blend that could
        // leak into the next call or the next frame's first one.
        h.game.frameCount = 2;
        h.game.cursor = 3;
        for (int i = 0; i < 3; ++i) {
            h.Frame();
            const auto& calls = h.Drawn();
            EXPECT_EQ(calls.front().blendMode, kBlendNone) << state;
            for (const CDrawCall& c : calls) {
                if ((c.kind == Kind::Rect && !c.filled) || c.kind == Kind::Text) {
                    EXPECT_EQ(c.blendMode, kBlendNone) << state;
                }
            }
        }
    }
}

// The texts of the last presented frame that start with a prefix.
std::vector<CDrawCall> TextsStarting(const std::vector<CDrawCall>& calls, const std::string& prefix) {
    // Copies of the calls, so the result stays usable after the next frame, unlike the pointers
    // from Find.
    std::vector<CDrawCall> found;
    // rfind with position 0 can match only at the very start, so a prefix found later in a text
    // does not count.
    for (const CDrawCall& c : calls)
        if (c.kind == Kind::Text && c.text.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
}

const std::string kTimes = "\x81\x7E";  // the multiplication sign, in Shift-JIS

TEST(DrawingTest, ComboShowsBesideTheScoreFromTwo) {
    CPlayHarness h;
    h.game.currentStage = MakeStage({1, 2, 3}, {0, 1, 2, 3, 4, 5});
    struct {
        std::int32_t square;
        const char* shown;  // the combo mark after the stop, "" for none
    } const stops[] = {{1, ""}, {2, "2"}, {3, "3"}, {4, ""}};
    // One harness runs through all stops, so each result builds on the combo before it: no mark at
    // one, then 2 and 3, and the stop on square 4 takes the mark away again.
    for (const auto& stop : stops) {
        h.StopOn(stop.square);
        const std::vector<CDrawCall> marks = TextsStarting(h.Drawn(), kTimes);
        if (!*stop.shown) {
            EXPECT_TRUE(marks.empty()) << "combo " << h.game.combo;
            continue;
        }
        ASSERT_EQ(marks.size(), 1u) << "combo " << h.game.combo;
        EXPECT_EQ(marks[0].text, kTimes + stop.shown);
        EXPECT_EQ(marks[0].font, h.game.font);
        EXPECT_EQ(marks[0].y1, 230) << "on the score's line";
        // Beside the score's digits: the recording kit measures half the font's size a byte.
        const std::string score = std::to_string(h.game.score);
        // The mark begins 12 pixels after the digits, which start at 180. A longer score pushes it
        // to the right, so the place is worked out from the score of the moment.
        EXPECT_EQ(marks[0].x1, 180 + h.kit.TextWidth(score, h.game.font) + 12) << score;
    }
}

TEST(DrawingTest, GameOverShowsTheScoreAndStageOnceTheCurtainSettles) {
    CPlayHarness h;
    h.game.state = GameOver;
    h.game.frameCount = 59;
    // A score above the best one in the built-in table, 50000. If a lost game were recorded, the
    // high scores would change, and the checks at the end would show it.
    h.game.score = 88000;
    h.game.stageIndex = 5;
    const std::vector<std::int32_t> scoresBefore = h.game.highScores;
    int firstShown = 0;
    for (int f = 60; f <= 200; ++f) {
        h.Frame();
        const std::vector<CDrawCall> english = TextsStarting(h.Drawn(), "Score ");
        const std::vector<CDrawCall> japanese = TextsStarting(h.Drawn(), "\x83\x58\x83\x52\x83\x41 ");  // スコア
        // Frames without the line are allowed only before its first showing. Once firstShown is
        // set, a missing line fails, so flicker is caught as well as a late start.
        if (english.empty()) {
            EXPECT_EQ(firstShown, 0) << "shown until the restart, from frameCount " << firstShown << " to " << f;
            EXPECT_TRUE(japanese.empty()) << f;
            continue;
        }
        if (firstShown == 0) firstShown = f;
        ASSERT_EQ(english.size(), 1u);
        ASSERT_EQ(japanese.size(), 1u);
        // The stage is shown counted from 1, so index 5 reads as stage 6.
        EXPECT_EQ(english[0].text, "Score 88000 \x81\x45 Stage 6");
        EXPECT_EQ(japanese[0].text, "\x83\x58\x83\x52\x83\x41 88000 \x81\x45 \x83\x58\x83\x65\x81\x5B\x83\x57 6");
        for (const CDrawCall& line : {english[0], japanese[0]}) {
            EXPECT_EQ(line.x1, 320 - h.kit.TextWidth(line.text, h.game.font) / 2) << "centred";
            EXPECT_EQ(line.font, h.game.font);
        }
        EXPECT_LT(japanese[0].y1, english[0].y1);
        EXPECT_GT(japanese[0].y1, 240 + 32) << "below the game-over picture";
    }
    EXPECT_EQ(firstShown, 127) << "the first frame whose curtain lies still at the bottom";
    // The press restarts the game, and the line must be gone in that very frame, whether or not
    // the frame draws anything else.
    h.Frame(true);
    EXPECT_TRUE(h.Drawn().empty() || TextsStarting(h.Drawn(), "Score ").empty()) << "the restart's frame";
    EXPECT_EQ(h.game.highScores, scoresBefore);
    EXPECT_EQ(h.kit.filesWritten, 0) << "a lost game writes no score";
}

TEST(DrawingTest, GameOverPastTheLastStageSaysTheLastStage) {
    CPlayHarness h;
    h.game.state = GameOver;
    // Well past frame 127, with the curtain already placed at rest below, so a single frame is
    // enough to show the line.
    h.game.frameCount = 199;
    // Index plus one would name stage 11 here; the number is limited to the last stage, 10.
    h.game.stageIndex = kStages;  // never so in play; the line still names a stage the game has
    curtainBottom = 480.0f;
    curtainSpeed = 0.0f;
    h.Frame();
    const std::vector<CDrawCall> english = TextsStarting(h.Drawn(), "Score ");
    ASSERT_EQ(english.size(), 1u);
    EXPECT_EQ(english[0].text, "Score 0 \x81\x45 Stage 10");
}

}  // namespace
