// The scene's states frame by frame: the story pages, restarts and the entry of a won game's
// score.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "test_support.h"

namespace {

using test::CGameHarness;

// A press only asks for the next page, which becomes current one frame later, but the press on the
// last page changes the state at once.
TEST(SceneTest, StoryPagesFollowPresses) {
    CGameHarness h;
    h.Frame();  // StageSetup -> Title
    EXPECT_EQ(h.game.state, Title);
    h.Frame(true);
    EXPECT_EQ(h.game.state, Story);
    EXPECT_EQ(h.game.frameCount, 0);
    EXPECT_EQ(h.game.messageWindow.currentEvent, 0) << "made current by Init";
    h.Frame();  // the button is up again; Story does not count frames
    EXPECT_EQ(h.game.frameCount, 0);
    h.Frame(true);  // a press while frameCount is 0
    EXPECT_EQ(h.game.frameCount, 240);
    EXPECT_EQ(h.game.messageWindow.currentEvent, 0);
    h.Frame();
    EXPECT_EQ(h.game.messageWindow.currentEvent, 1) << "shown from the next frame on";
    // The press above led to page 1 and these nine lead to pages 2 to 10, so the press after the
    // loop is the eleventh.
    for (int page = 2; page <= 10; ++page) {
        h.Frames(3);
        h.Frame(true);
        h.Frame();
        EXPECT_EQ(h.game.messageWindow.currentEvent, page);
        EXPECT_EQ(storyPage, page);
    }
    h.Frames(5);
    EXPECT_EQ(h.game.state, Story) << "pages move only on presses";
    h.Frame(true);  // the eleventh press leaves in the same frame
    EXPECT_EQ(h.game.state, StartPrompt);
    EXPECT_EQ(h.game.messageWindow.currentEvent, CMessageWindow::kBlank);
    EXPECT_EQ(storyPage, 0);
}

TEST(SceneTest, StartPromptStartsTheStageEventAndARandomCursor) {
    CGameHarness h;
    // With this stage index StageSetup leads straight to StartPrompt, where a fresh game goes to
    // Title first.
    h.game.stageIndex = 4;
    h.game.state = StageSetup;
    h.Frame();
    h.Frame();
    EXPECT_EQ(h.game.state, StartPrompt) << "waits for a press";
    h.Frame(true);
    EXPECT_EQ(h.game.state, Spinning);
    EXPECT_EQ(h.game.messageWindow.currentEvent, 15);
    EXPECT_GE(h.game.cursor, 0);
    EXPECT_LE(h.game.cursor, 28);
    EXPECT_EQ(h.game.frameCount, 0);
}

TEST(SceneTest, StageClearPresentsTheDishThenStartsTheNextStage) {
    CGameHarness h;
    h.game.state = StageClear;
    h.game.frameCount = 0;
    h.game.stageIndex = 2;
    // These frames run with frameCount 0 to 29, so the two checks together pin the sound to count
    // 30.
    h.Frames(30);
    EXPECT_EQ(h.Plays(h.game.seDishShown), 0);
    h.Frame();  // frameCount 30
    EXPECT_EQ(h.Plays(h.game.seDishShown), 1);
    h.Frames(89);  // 31 to 119
    EXPECT_EQ(h.game.state, StageClear);
    h.Frame();  // 120
    EXPECT_EQ(h.game.state, StageSetup);
    EXPECT_EQ(h.game.stageIndex, 3);
    h.Frame();
    EXPECT_EQ(h.game.state, StartPrompt);
}

TEST(SceneTest, RestartsAreIgnoredUntilTheirTime) {
    struct Case {
        // The last frameCount at which a press does nothing: in GameOver a press at 150 is ignored
        // and one at 151 starts a new game.
        std::int32_t state, lastIgnored;
    } cases[] = {{GameOver, 150}, {AllClear, 120}};
    for (const Case& c : cases)
        for (const bool inTime : {false, true}) {
            test::CScratchDir dir;
            test::CWorkingDir cwd(dir.path);
            CGameHarness h;
            h.game.StartStage(1);
            h.game.highScores = {5, 4, 3, 2, 1};
            h.game.state = c.state;
            h.game.frameCount = 2;
            // A new game has neither this score nor this life, so the checks for 0 and 100 prove a
            // real reset.
            h.game.score = 1234;
            h.game.life = 0;
            while (h.game.frameCount < c.lastIgnored + (inTime ? 1 : 0)) h.Frame();
            h.Frame(true);
            if (!inTime) {  // at lastIgnored: ignored
                EXPECT_EQ(h.game.state, c.state) << c.state;
                continue;
            }
            // The frame after it: a new game, and nothing drawn in this frame.
            EXPECT_EQ(h.game.state, StageSetup) << c.state;
            EXPECT_EQ(h.game.score, 0) << c.state;
            EXPECT_EQ(h.game.life, 100) << c.state;
            EXPECT_EQ(h.kit.lastPresented.size(), 1u) << "only the frame loop's clear";
            h.Frame();
            EXPECT_EQ(h.game.state, Title) << "a new game starts with the title";
        }
}

TEST(SceneTest, ANewGameStartsWithNoEffectsAndTheFirstDish) {
    CGameHarness h;
    h.StopOn(1);  // a Great: its pop-up and burst
    h.game.dishOfStage[0] = 4;
    // Without a live effect here, the loop after Init would pass even if Init cleared nothing.
    ASSERT_TRUE(h.game.effects[0].active);
    h.game.Init();
    // The loop below would also pass on an empty vector, so the slots must be shown to be there
    // still.
    ASSERT_EQ(h.game.effects.size(), static_cast<std::size_t>(kEffectSlots));
    for (const CGameMain::CObject& effect : h.game.effects) EXPECT_FALSE(effect.active);
    EXPECT_EQ(h.game.dishOfStage[0], 0) << "bread first";
    EXPECT_EQ(h.game.dishOfStage[kStages - 1], 3) << "cake last";
}

TEST(SceneTest, AStateTheGameLacksRunsNoLogic) {
    CGameHarness h;
    h.game.state = 99;
    h.game.frameCount = 7;
    h.Frame(true);
    EXPECT_EQ(h.game.state, 99);
    EXPECT_EQ(h.game.frameCount, 7);
}

TEST(SceneTest, TheDrawnFrameCountWrapsToZero) {
    CGameHarness h;
    // Stepping a signed 32-bit count past INT32_MAX is undefined in C++, so the count has to go
    // back to 0 from there.
    drawCounter = INT32_MAX - 1;
    h.Frame();
    EXPECT_EQ(drawCounter, INT32_MAX);
    h.Frame();
    EXPECT_EQ(drawCounter, 0) << "after a year of frames, from 0 again";
}

TEST(SceneTest, GameOverScattersTheRingInTheRandomOrder) {
    CGameHarness h;
    h.game.StartStage(1);
    h.game.state = GameOver;
    h.game.frameCount = 1;
    // Seeded after StartStage, so that random numbers drawn while the stage is set up cannot shift
    // the sequence compared below.
    h.kit.SeedRandom(99);
    CRandom expected(0);
    expected.Seed(99);
    h.Frame();
    for (std::size_t i = 0; i < 28; ++i) {
        // Each object takes two draws, first for vx and then for vy, so swapping them shifts the
        // whole sequence. Draws of 5 and 3 give vx 0 and vy -2.4.
        const int r1 = expected.UpTo(10), r2 = expected.UpTo(6);
        const CGameMain::CObject& o = h.game.ring[i];
        const float vx = static_cast<float>(r1 * 0.6 - 3.0);
        EXPECT_FLOAT_EQ(o.vx, vx) << i;
        EXPECT_FLOAT_EQ(o.vy, static_cast<float>(r2 - 6) + 0.6f) << i;
        EXPECT_EQ(o.motion, Fall);
        EXPECT_EQ(o.timer, -2) << "no limit";
    }
}

TEST(SceneTest, AllClearEntersTheScoreOnce) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> before;
        std::int32_t score;
        // The five places, highest first: 250 entered into 100 to 500 comes fourth, and the 100
        // drops out.
        std::vector<std::int32_t> after;
    } cases[] = {
        {"45000 against the defaults", {50000, 40000, 20000, 5000, 1000}, 45000, {50000, 45000, 40000, 20000, 5000}},
        {"equal to the fifth does not pass it",
         {50000, 40000, 20000, 5000, 1000},
         1000,
         {50000, 40000, 20000, 5000, 1000}},
        {"below the fifth", {50000, 40000, 20000, 5000, 1000}, 10, {50000, 40000, 20000, 5000, 1000}},
        {"ascending file is sorted", {100, 200, 300, 400, 500}, 250, {500, 400, 300, 250, 200}},
        {"short table is padded", {7}, 3, {7, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Entering a score takes in the table on disk, so a score.dat left by the case before
        // would spoil this one.
        test::CScratchDir dir;
        test::CWorkingDir cwd(dir.path);
        CGameHarness h;
        h.game.highScores = c.before;
        h.game.score = c.score;
        h.game.stageIndex = 9;
        h.game.state = StageClear;
        // StageClear ends at this count; stage index 9 then leads to AllClear instead of another
        // StageSetup.
        h.game.frameCount = 120;
        h.Frame();  // the tenth stage cleared
        EXPECT_EQ(h.game.state, AllClear) << c.name;
        // The score is not entered yet at this point; that happens in the next frame, which runs
        // with count 1.
        EXPECT_EQ(h.game.frameCount, 1) << c.name;
        h.Frame();
        EXPECT_EQ(h.game.highScores, c.after) << c.name;
        // A second entry would show here: the first case would become 50000, 45000, 45000, 40000,
        // 20000.
        h.Frames(10);
        EXPECT_EQ(h.game.highScores, c.after) << c.name << ": entered once";
        // Five scores of 4 bytes each, even when the score did not get in or the table began with
        // one entry.
        EXPECT_EQ(test::ReadFile("score.dat").size(), 20u) << c.name;
    }
}

}  // namespace
