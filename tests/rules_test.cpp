// The game's rules frame by frame: stage start, the cursor, stops and their ratings, cooking,
// losing, and the ring's geometry.
#include <gtest/gtest.h>

#include "board/ring.h"
#include "board/rating.h"
#include "game_harness.h"

namespace {

using test::CGameHarness;
using test::MakeStage;

TEST(RingTest, SquareCentres) {
    struct Case {
        std::int32_t i, x, y;
    } cases[] = {{0, 38, 38},    {1, 106, 38},  {8, 582, 38},  {9, 582, 106}, {13, 582, 378}, {14, 582, 446},
                 {21, 106, 446}, {22, 38, 446}, {23, 38, 378}, {27, 38, 106}, {28, 38, 38}};
    for (const Case& c : cases) {
        CPoint p = SquarePosition(c.i);
        EXPECT_EQ(p.x, c.x) << c.i;
        EXPECT_EQ(p.y, c.y) << c.i;
    }
}

TEST(StageStartTest, FirstStageGoesToTitleOthersToStartPrompt) {
    CGameHarness h;
    h.Frame();
    EXPECT_EQ(h.game.state, Title);
    EXPECT_EQ(h.game.cursor, -1);
    EXPECT_EQ(h.game.frameCount, 0);
    h.game.stageIndex = 3;
    h.game.state = StageSetup;
    h.game.frameCount = 77;
    h.Frame();
    EXPECT_EQ(h.game.state, StartPrompt);
    EXPECT_EQ(h.game.frameCount, 0);
    ASSERT_EQ(h.game.ring.size(), 28u);
    EXPECT_EQ(h.game.ring[27].x, 38.0f);
    EXPECT_EQ(h.game.ring[27].y, 106.0f);
    EXPECT_EQ(h.game.ring[3].sprite, h.game.sprites[3].get()) << "square 3 holds milk";
    EXPECT_EQ(h.game.ring[0].sprite, h.game.sprites[0].get());
}

TEST(StageStartTest, ReplayedStageStartsFreshAndRepeatedKindsGetOwnFlags) {
    CGameHarness h;
    h.game.stages[0] = MakeStage({4, 4, 1}, {0, 4, 4, 1});
    h.game.stages[0].collected.clear();  // a record without its flags: the start makes them afresh
    h.game.StartStage(0);
    EXPECT_EQ(h.game.currentStage.collected, (std::vector<bool>{false, false, false}));
    h.game.currentStage.panels[1].used = true;
    h.game.currentStage.collected[0] = true;
    h.game.StartStage(0);
    EXPECT_FALSE(h.game.currentStage.panels[1].used);
    EXPECT_FALSE(h.game.currentStage.collected[0]);
    EXPECT_FALSE(h.game.stages[0].panels[1].used) << "play never changes the table";
}

TEST(StageStartTest, StageOutsideTheTableOrShortRingIsSafe) {
    CGameHarness h;
    for (std::int32_t outside : {-1, 10, 12}) {  // the table holds stages 0 to 9
        h.game.StartStage(0);
        h.game.StartStage(outside);
        EXPECT_TRUE(h.game.currentStage.panels.empty()) << outside;
        EXPECT_TRUE(h.game.currentStage.recipe.empty()) << outside;
    }
    EXPECT_EQ(h.game.ring.size(), 28u);
    EXPECT_EQ(h.game.ring[5].sprite, nullptr);
    h.StopOn(5);  // a stop on a square the stage lacks is a plain miss
    EXPECT_EQ(h.game.life, 95);
    h.game.stages[1].panels.resize(3);
    h.game.stages[1].panels.push_back({99, false});  // a kind with no sprite
    h.game.stages[1].panels.push_back({static_cast<std::int32_t>(h.game.sprites.size()), false});  // just past
    h.game.StartStage(1);
    EXPECT_EQ(h.game.ring[3].sprite, nullptr);
    EXPECT_EQ(h.game.ring[4].sprite, nullptr);
    EXPECT_EQ(h.game.ring[20].sprite, nullptr);
}

TEST(SpinningTest, CursorStepsOnEvenFramesAndWraps) {
    CGameHarness h;
    h.Spin(0, 28);  // the start click's largest value: drawn at square 0, then stepped to 1
    std::vector<std::int32_t> cursors;
    for (int i = 0; i < 5; ++i) {
        h.Frame();
        cursors.push_back(h.game.cursor);
    }
    EXPECT_EQ(cursors, (std::vector<std::int32_t>{1, 1, 2, 2, 3}));
    h.game.cursor = 27;
    h.game.frameCount = 10;
    h.Frame();
    EXPECT_EQ(h.game.cursor, 0);
}

TEST(SpinningTest, TickPlaysEverySixFramesAndEveryStopSilencesIt) {
    CGameHarness h;
    h.Spin(0, 0);
    h.Frames(13);
    EXPECT_EQ(h.Plays(h.game.seTick), 3) << "frames 0, 6 and 12";
    h.StopOn(1);
    const CSoundCall& stop = *std::find_if(h.kit.sounds.begin(), h.kit.sounds.end(),
                                           [](const CSoundCall& c) { return c.kind == CSoundCall::Kind::Stop; });
    EXPECT_EQ(stop.handle, h.game.seTick);
}

TEST(SpinningTest, StageMessageStepsEvery120Frames) {
    CGameHarness h;
    h.Spin(1, 0);
    h.game.messageWindow.StartEvent(11);
    h.kit.HoldKey(kKeySpace, h.kit.Frame(), h.kit.Frame() + 3);  // the space bar does not step it
    h.Frames(118);                                               // frameCount 1 to 118
    EXPECT_EQ(h.game.messageWindow.currentMessage, 0);
    h.Frames(1);  // 119
    EXPECT_EQ(h.game.messageWindow.currentMessage, 0) << "not a frame early";
    h.Frames(1);  // 120
    EXPECT_EQ(h.game.messageWindow.currentMessage, 1);
    h.Frames(120);
    EXPECT_EQ(h.game.messageWindow.currentMessage, 0) << "wraps after the last message";
}

// A stop is evaluated its countdown's frames after the press, whether the button is clicked or
// held: only the frame it goes down counts, so holding it does not put the stop off.
TEST(SpinningTest, StopIsEvaluatedCountdownFramesAfterThePress) {
    for (int held : {1, 8}) {
        CGameHarness h;
        h.Spin(1, 0);
        h.kit.HoldMouse(h.kit.Frame(), h.kit.Frame() + held - 1);
        h.Frame();
        const int countdown = stopCountdown + 1;  // the press's own frame already counted down
        ASSERT_GE(countdown, 1);
        ASSERT_LE(countdown, 5);
        for (int i = 1; i < countdown; ++i) {
            h.Frame();
            EXPECT_EQ(h.game.state, Spinning) << "held " << held << ", frame " << i;
        }
        h.Frame();
        EXPECT_EQ(h.game.state, StopPause) << "held " << held;
        EXPECT_EQ(stopCountdown, -1) << "held " << held;
    }
}

TEST(SpinningTest, PressWhileAStopIsPendingDrawsAFreshCountdown) {
    CGameHarness h;
    h.Spin(1, 0);
    stopCountdown = 3;
    // Find a seed whose first countdown draw is 5 (Random(4) == 4).
    std::uint64_t seed = 0;
    for (;; ++seed) {
        CRandom probe(0);
        probe.Seed(seed);
        if (probe.UpTo(4) == 4) break;
    }
    h.kit.SeedRandom(seed);
    h.Frame(true);
    EXPECT_EQ(stopCountdown, 4);
    h.Frames(4);
    EXPECT_EQ(h.game.state, Spinning);
    h.Frame();
    EXPECT_EQ(h.game.state, StopPause) << "five frames after the second press";
}

TEST(SpinningTest, StopFlashPaintsTheFrameWhereTheCountdownIsOne) {
    CGameHarness h;
    h.Spin(1, 0);
    stopCountdown = 2;
    h.Frame();  // counts down to 1: flashed
    const CDrawCall& flash = h.kit.lastPresented.back();
    EXPECT_EQ(flash.kind, CDrawCall::Kind::Rect);
    EXPECT_TRUE(flash.filled);
    EXPECT_EQ(flash.colour, 0xFFFFFFu);
    EXPECT_EQ(flash.x2, 640);
    EXPECT_EQ(flash.y2, 480);
    h.Frame();  // 0: no flash
    for (const CDrawCall& call : h.kit.lastPresented)
        EXPECT_FALSE(call.kind == CDrawCall::Kind::Rect && call.x2 == 640 && call.colour == 0xFFFFFFu);
}

TEST(SpinningTest, StopFlashFollowsTheFlashSetting) {
    // The frame's calls before the flash are the same at every setting; the flash itself is
    // opaque (no blend change), translucent with the blend reset after it, or absent.
    struct CCase {
        std::int32_t opacity;
        bool drawn;
        int blendMode;
    } const cases[] = {{255, true, kBlendNone},
                       {254, true, kBlendAlpha},
                       {85, true, kBlendAlpha},
                       {1, true, kBlendAlpha},
                       {0, false, kBlendNone}};
    std::vector<CDrawCall> before;
    for (const CCase& c : cases) {
        CGameHarness h;
        h.game.flashOpacity = c.opacity;
        h.Spin(1, 0);
        stopCountdown = 2;
        h.Frame();
        std::vector<CDrawCall> calls = h.kit.lastPresented;
        const CDrawCall last = calls.back();
        const bool flashed = last.kind == CDrawCall::Kind::Rect && last.x1 == 0 && last.y1 == 0 && last.x2 == 640 &&
                             last.y2 == 480 && last.colour == 0xFFFFFFu;
        EXPECT_EQ(flashed, c.drawn) << c.opacity;
        if (flashed) {
            EXPECT_EQ(last.blendMode, c.blendMode) << c.opacity;
            if (c.blendMode == kBlendAlpha) {
                EXPECT_EQ(last.blendOpacity, c.opacity);
            }
            calls.pop_back();
        }
        if (before.empty()) before = calls;
        EXPECT_EQ(calls.size(), before.size()) << c.opacity;
        h.Frame();
        EXPECT_EQ(h.kit.lastPresented.front().blendMode, kBlendNone) << c.opacity << ": the blend was reset";
    }
}

TEST(StopTest, RatingsChangeLifeComboAndScore) {
    CGameHarness h;
    h.game.stages[0] = MakeStage({1, 2, 3}, {0, 1, 2, 3, 4, 5});
    h.game.StartStage(0);
    h.StopOn(1);
    EXPECT_EQ(h.game.score, 1000);
    h.StopOn(2);
    EXPECT_EQ(h.game.score, 3000);
    h.StopOn(3);
    EXPECT_EQ(h.game.score, 6000);
    EXPECT_EQ(h.game.combo, 3);
    EXPECT_EQ(h.game.life, 100);
    EXPECT_EQ(h.Plays(h.game.seCorrect), 3);
    h.StopOn(0);  // everything collected: cooked
    EXPECT_EQ(h.game.state, StageClear);
    EXPECT_EQ(h.game.score, 26000) << "+20000 at combo 4";
    EXPECT_EQ(h.game.frameCount, 0) << "not advanced in the cooking frame";
    EXPECT_EQ(h.game.messageWindow.currentEvent, CMessageWindow::kBlank);
    EXPECT_EQ(h.Plays(h.game.seCooked), 1);

    h.game.StartStage(1);  // combo carries into the next stage
    h.game.stages[1] = MakeStage({1}, {0, 1, 2});
    h.game.StartStage(1);
    h.StopOn(2);  // Miss
    EXPECT_EQ(h.game.life, 95);
    EXPECT_EQ(h.game.combo, 0);
    h.StopOn(2);  // Bad: already used
    EXPECT_EQ(h.game.life, 85);
    EXPECT_EQ(h.Plays(h.game.seWrong), 2);
    h.StopOn(1);
    EXPECT_EQ(h.game.combo, 1);
    EXPECT_EQ(h.game.score, 27000);
}

TEST(StopTest, CookingSpotBeforeTheRecipeIsCompleteIsAMissAndUsedUp) {
    CGameHarness h;
    h.game.stages[0] = MakeStage({1}, {0, 1});
    h.game.StartStage(0);
    h.StopOn(0);
    EXPECT_EQ(h.game.state, StopPause);
    EXPECT_EQ(h.game.life, 95);
    EXPECT_TRUE(h.game.currentStage.panels[0].used);
    h.StopOn(1);
    h.StopOn(0);  // everything collected, but this spot is used: Bad, not cooked
    EXPECT_EQ(h.game.state, StopPause);
    EXPECT_EQ(h.game.life, 85);
}

TEST(StopTest, RepeatedIngredientIsCollectedEntryByEntry) {
    CGameHarness h;
    h.game.stages[0] = MakeStage({4, 4}, {0, 4, 4});
    h.game.StartStage(0);
    h.StopOn(1);
    EXPECT_EQ(h.game.currentStage.collected, (std::vector<bool>{true, false}));
    h.StopOn(1);  // the used egg square still collects the second egg, rated Bad
    EXPECT_EQ(h.game.currentStage.collected, (std::vector<bool>{true, true}));
    EXPECT_EQ(h.game.life, 90);
    EXPECT_EQ(h.game.combo, 0);
}

TEST(StopTest, EffectsOfEachRating) {
    CGameHarness h;
    h.game.stages[0] = MakeStage({1}, {0, 1, 2});
    h.game.StartStage(0);
    h.game.imgGreat = 11;
    h.game.imgMiss = 12;
    h.StopOn(1);  // Great at (106, 38): pop-up and burst
    const auto& e = h.game.effects;
    EXPECT_TRUE(e[0].active);
    EXPECT_EQ(e[0].x, 101.0f);
    EXPECT_EQ(e[0].sprite->handles[0], 11);
    EXPECT_EQ(e[0].timer, 29) << "set to 30, then animated once in the same frame";
    EXPECT_TRUE(e[1].active);
    EXPECT_EQ(e[1].sprite, h.game.sprites[6].get());
    EXPECT_FALSE(e[2].active);
    h.StopOn(2);  // Miss at (174, 38): pop-up, burst and the sugar thrown at the trash can
    EXPECT_EQ(e[2].sprite->handles[0], 12);
    EXPECT_EQ(e[4].sprite, h.game.sprites[2].get());
    EXPECT_EQ(e[4].motion, Spin);
    // After 60 frames of flight it stands at the trash can.
    CGameMain::CObject thrown = e[4];
    for (int i = 1; i < 60; ++i) thrown.Animate();
    EXPECT_NEAR(thrown.x, 117.0f, 0.01);
    EXPECT_NEAR(thrown.y, 205.0f, 0.01);
    // Pop-ups share one sprite per rating: stops allocate none.
    EXPECT_EQ(e[0].sprite, &h.game.ratingSprites[Great]);
    EXPECT_EQ(e[2].sprite, &h.game.ratingSprites[Miss]);
}

TEST(StopTest, AStopOnASceneWithoutItsEffectPoolMakesThePool) {
    CGameHarness h;
    h.game.effects.clear();  // a scene whose Init has not made the pool
    h.StopOn(1);             // a Great: pop-up and burst
    ASSERT_EQ(h.game.effects.size(), static_cast<std::size_t>(kEffectSlots));
    EXPECT_TRUE(h.game.effects[0].active);
    EXPECT_TRUE(h.game.effects[1].active);
}

TEST(StopTest, LeftColumnPopUpStandsToTheRight) {
    CGameHarness h;
    h.StopOn(25);
    EXPECT_EQ(h.game.effects[0].x, 70.0f);
}

TEST(StopTest, LifeRunsOutAfterTwentyMissesOrTenBads) {
    struct Case {
        const char* name;
        std::int32_t life;  // at the start
        bool bad;
        int stops;
    } cases[] = {{"misses", 100, false, 20},
                 {"bads", 100, true, 10},
                 {"a Bad at 5 life", 5, true, 1},
                 {"a Miss at 5 life", 5, false, 1}};
    for (const Case& c : cases) {
        CGameHarness h;
        h.game.stages[0] = MakeStage({1}, std::vector<std::int32_t>(28, 2));
        h.game.StartStage(0);
        h.game.life = c.life;
        for (int i = 0; i < c.stops; ++i) {
            for (auto& effect : h.game.effects) effect.active = false;
            if (c.bad) h.game.currentStage.panels[0].used = true;
            h.StopOn(c.bad ? 0 : i);
            if (i + 1 < c.stops) {
                EXPECT_EQ(h.game.state, StopPause) << c.name << " " << i;
            }
        }
        EXPECT_EQ(h.game.life, 0) << c.name << ": never below 0";
        EXPECT_EQ(h.game.state, GameOver) << c.name;
        EXPECT_EQ(h.game.frameCount, 1) << c.name;
        int thrown = 0;
        for (const auto& effect : h.game.effects) thrown += effect.active && effect.motion == Spin;
        EXPECT_EQ(thrown, 0) << c.name << ": the last stop throws nothing";
    }
}

// The rating alone, without frames: what each square of a stage comes to.
TEST(StopTest, RatingOfEachKindOfSquare) {
    CGameMain::CStage stage = MakeStage({4, 4, 3}, {0, 4, 3, 1, 4, 0, 0});
    stage.panels[4].used = true;  // an egg square
    stage.panels[6].used = true;  // a cooking spot
    const struct {
        const char* what;
        std::vector<bool> collected;
        std::int32_t square;
        std::int32_t rating;
        bool cooked;
        std::int32_t collects;
        std::int32_t kind;  // -1: off the ring, nothing used up
    } cases[] = {
        {"an egg the dish needs", {false, false, false}, 1, Great, false, 0, 4},
        {"the second egg", {true, false, false}, 1, Great, false, 1, 4},
        {"an egg once both are in", {true, true, false}, 1, Miss, false, -1, 4},
        {"a used egg square still collects", {true, false, false}, 4, Bad, false, 1, 4},
        {"flour the dish does not need", {false, false, false}, 3, Miss, false, -1, 1},
        {"a cooking spot too early", {true, true, false}, 0, Miss, false, -1, 0},
        {"a cooking spot with everything in", {true, true, true}, 0, Great, true, -1, 0},
        {"a used cooking spot", {true, true, true}, 6, Bad, false, -1, 0},
        {"a square past the ring", {true, true, true}, 28, Miss, false, -1, -1},
        {"a square before the ring", {true, true, true}, -1, Miss, false, -1, -1},
    };
    for (const auto& c : cases) {
        stage.collected = c.collected;
        const CStopRating rated = RateStop(stage, c.square);
        EXPECT_EQ(rated.rating, c.rating) << c.what;
        EXPECT_EQ(rated.cooked, c.cooked) << c.what;
        EXPECT_EQ(rated.collects, c.collects) << c.what;
        EXPECT_EQ(rated.kind, c.kind) << c.what;
        EXPECT_EQ(rated.onRing, c.kind >= 0) << c.what;
    }
    stage.recipe.clear();
    stage.collected.clear();
    EXPECT_FALSE(RateStop(stage, 0).cooked) << "an empty recipe never cooks";
}

TEST(StopTest, StopPauseLastsThirtyFrames) {
    CGameHarness h;
    h.StopOn(1);  // frame t
    EXPECT_EQ(h.game.frameCount, 1);
    h.Frames(29);  // t + 1 to t + 29
    EXPECT_EQ(h.game.state, StopPause);
    h.Frame();  // frame t + 30
    EXPECT_EQ(h.game.state, Spinning);
    EXPECT_EQ(h.game.frameCount, 1);
    const std::int32_t cursor = h.game.cursor;
    h.Frame();  // t + 31: frameCount 1 is odd, no step yet
    EXPECT_EQ(h.game.cursor, cursor);
    h.Frame();
    EXPECT_EQ(h.game.cursor, cursor + 1);
}

}  // namespace

namespace {

// Each stop is noted as what it came to, and counted for the game: the readers of the game (the
// announcer, the playtest, the records) take them from there.
TEST(StopRecordTest, EachStopIsNotedAndCountedUntilTheNextGame) {
    test::CGameHarness h;
    h.game.stageIndex = 0;
    h.game.state = StageSetup;
    h.Frame();
    ASSERT_EQ(h.game.lastStop.rating, -1) << "no stop yet";
    const struct {
        std::int32_t square;
        std::int32_t rating;
        bool cooked;
        std::int32_t points, lifeLost;
    } stops[] = {
        {1, Great, false, 1000, 0},  // flour: combo 1
        {2, Great, false, 2000, 0},  // sugar: combo 2
        {3, Miss, false, 0, 5},      // milk, not in the recipe: the combo ends
        {1, Bad, false, 0, 10},      // a used square
        {0, Great, true, 5000, 0},   // a cooking spot, everything collected: combo 1
    };
    for (const auto& stop : stops) {
        h.StopOn(stop.square);
        EXPECT_EQ(h.game.lastStop.rating, stop.rating) << stop.square;
        EXPECT_EQ(h.game.lastStop.cooked, stop.cooked) << stop.square;
        EXPECT_EQ(h.game.lastStop.points, stop.points) << stop.square;
        EXPECT_EQ(h.game.lastStop.lifeLost, stop.lifeLost) << stop.square;
        if (!stop.cooked) h.game.state = Spinning;
    }
    EXPECT_EQ(h.game.stops.greats, 2);
    EXPECT_EQ(h.game.stops.misses, 1);
    EXPECT_EQ(h.game.stops.bads, 1);
    EXPECT_EQ(h.game.stops.dishes, 1);
    EXPECT_EQ(h.game.stops.longestCombo, 2);
    h.game.Init();
    EXPECT_EQ(h.game.stops.greats + h.game.stops.dishes, 0) << "a new game counts afresh";
    EXPECT_EQ(h.game.lastStop.rating, -1);
}

}  // namespace
