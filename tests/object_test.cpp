// The moving objects: Reset, Animate by motion kind and timer, and FirstFreeIndex.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_main.h"

namespace {

// Checks how one moving object changes with each Animate call and how a free place in a list is
// found. The tests build an object at (100, 200), set a velocity or timer, call Animate and
// compare the result. Reset has to come before active and timer are set, since it puts an old
// timer out of action. Animate works from the timer as it stands on entry and leaves it one lower,
// so the expected tiles, angles and scales belong to the value given.
CGameMain::CObject Placed(std::int32_t motion, std::int32_t timer) {
    CGameMain::CObject object;
    object.Reset(100.0f, 200.0f, 20.0f, motion);
    object.active = true;
    object.timer = timer;
    return object;
}

// A reused object starts afresh where Reset places it: whatever it did before (a velocity, a
// tile, a turn, a size, a timer about to retire it) is gone, and it stays alive and drawn.
TEST(ObjectTest, ResetObjectStartsAfreshWhereItIsPlaced) {
    CSprite sprite;
    CGameMain::CObject object = Placed(Spin, 1);
    object.sprite = &sprite;
    object.vx = 3;
    object.vy = -4;
    object.frame = 4;
    object.Animate();  // turns and shrinks it; its timer, now 0, would retire it next frame
    ASSERT_NE(object.angle, 0.0f);
    object.Reset(10.0f, 20.0f, 32.0f, Fall);
    for (int i = 0; i < 3; ++i) object.Animate();
    EXPECT_TRUE(object.active) << "no timer left to retire it";
    EXPECT_EQ(object.sprite, &sprite);
    EXPECT_EQ(object.x, 10.0f) << "no sideways drift left";
    // Fall adds 0.6 to vy before each move, so three calls move 0.6, 1.2 and 1.8, or 3.6 in all.
    EXPECT_NEAR(object.y, 20.0f + 0.6f + 1.2f + 1.8f, 1e-4) << "falling from rest";
    EXPECT_EQ(object.frame, 0);
    EXPECT_EQ(object.angle, 0.0f) << "upright";
    EXPECT_EQ(object.scale, 1.0f) << "at its natural size";
}

TEST(ObjectTest, TimerRetiresAtZeroButStillMovesOnce) {
    struct Case {
        std::int32_t timer;
        bool activeAfter;
        std::int32_t timerAfter;
    } cases[] = {{0, false, -1}, {1, true, 0}, {-1, true, -2}, {-2, true, -3}};
    // Only a timer of exactly 0 retires the object; negative ones count further down and leave it
    // active, so -1 sets no end.
    for (const Case& c : cases) {
        CGameMain::CObject object = Placed(Plain, c.timer);
        object.vx = 1.5f;
        object.vy = -2.0f;
        object.Animate();
        EXPECT_EQ(object.active, c.activeAfter) << "timer " << c.timer;
        EXPECT_EQ(object.timer, c.timerAfter) << "timer " << c.timer;
        EXPECT_EQ(object.x, 101.5f) << "timer " << c.timer;
        EXPECT_EQ(object.y, 198.0f) << "timer " << c.timer;
    }
}

TEST(ObjectTest, LivesTimerPlusOneCalls) {
    CGameMain::CObject object = Placed(Plain, 30);
    int calls = 0;
    while (object.active) {
        object.Animate();
        ++calls;
    }
    // Timers 30 down to 0 take one call each, which makes 31.
    EXPECT_EQ(calls, 31);
    EXPECT_EQ(object.timer, -1);
}

TEST(ObjectTest, CyclePlaysTheBurstTiles) {
    struct Case {
        std::int32_t timer, frame;
    } cases[] = {{45, 4}, {44, 0}, {36, 0}, {35, 1}, {27, 1}, {26, 2}, {18, 2}, {17, 3}, {9, 3}, {8, 4}, {0, 4}};
    // Each tile lasts nine timer values: from 44 down to 0 the rows fit 4 - timer / 9, as 35 / 9 =
    // 3 gives tile 1. 45 lies outside that and shows tile 4.
    for (const Case& c : cases) {
        CGameMain::CObject object = Placed(Cycle, c.timer);
        object.Animate();
        EXPECT_EQ(object.frame, c.frame) << "timer " << c.timer;
    }
}

TEST(ObjectTest, SpinTurnsAndShrinksWithTheTimer) {
    const double pi = 3.141592653589793;
    struct Case {
        std::int32_t timer;
        double angle, scale;
    } cases[] = {{60, 6 * pi, 1.1}, {1, pi / 10, 0.1 + 1.0 / 60}, {0, 0.0, 0.1}};
    // The rows fit angle = timer * pi / 10 and scale = 0.1 + timer / 60, so 60 gives three full
    // turns and 1.1.
    for (const Case& c : cases) {
        CGameMain::CObject object = Placed(Spin, c.timer);
        object.Animate();
        EXPECT_FLOAT_EQ(object.angle, static_cast<float>(c.angle)) << "timer " << c.timer;
        EXPECT_FLOAT_EQ(object.scale, static_cast<float>(c.scale)) << "timer " << c.timer;
    }
}

TEST(ObjectTest, FallGainsSpeedBeforeMoving) {
    CGameMain::CObject object = Placed(Fall, -1);
    object.vy = -6.0f;
    object.Animate();
    EXPECT_FLOAT_EQ(object.vy, -5.4f);
    EXPECT_FLOAT_EQ(object.y, 200.0f - 5.4f);
}

TEST(ObjectTest, UnknownMotionOnlyMoves) {
    CGameMain::CObject object = Placed(7, 5);
    object.vx = 2;
    object.Animate();
    EXPECT_EQ(object.frame, 0);
    EXPECT_EQ(object.angle, 0.0f);
    EXPECT_EQ(object.scale, 1.0f);
    EXPECT_EQ(object.vy, 0.0f);
    EXPECT_EQ(object.x, 102.0f);
}

TEST(ObjectTest, FirstFreeIndex) {
    std::vector<CGameMain::CObject> objects(10);
    for (auto& o : objects) o.active = true;
    // 0 is also the answer when nothing is free, so a caller cannot take it as proof that place 0
    // is free.
    EXPECT_EQ(FirstFreeIndex(objects), 0) << "all active";
    objects[4].active = false;
    objects[7].active = false;
    EXPECT_EQ(FirstFreeIndex(objects), 4);
    EXPECT_EQ(FirstFreeIndex({}), 0) << "empty list";
}

}  // namespace
