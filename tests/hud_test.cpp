// What the play screen and the end screens add for reading the game, through the recording kit:
// the stage line, life as a number, the ticks on collected entries, the end screens' prompt from
// the frame a click counts, and an all-clear score that nothing overlaps.
#include <gtest/gtest.h>

#include "game_harness.h"

namespace {

using Kind = CDrawCall::Kind;

std::vector<CDrawCall> Texts(const std::vector<CDrawCall>& calls, const std::string& prefix) {
    std::vector<CDrawCall> found;
    for (const CDrawCall& c : calls)
        if (c.kind == Kind::Text && c.text.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
}

// A scene on stage `stage` (from 0) waiting at its start picture: recipe flour and sugar.
struct CHudHarness : test::CGameHarness {
    explicit CHudHarness(std::int32_t stage = 1) {
        game.stageIndex = stage;
        game.state = StageSetup;
        Frame();
    }
    const std::vector<CDrawCall>& Drawn() const { return kit.lastPresented; }
};

const std::string kStageWord = "\x83\x58\x83\x65\x81\x5B\x83\x57 ";  // "ステージ "
const std::uint32_t kTickGreen = CKit::Colour(40, 200, 60);

TEST(HudTest, TheStageInPlayShowsRightOfTheRecipeBoxInBothLanguages) {
    const struct {
        std::int32_t stageIndex;
        const char* shown;
    } cases[] = {{0, "1/10"}, {4, "5/10"}, {9, "10/10"}, {kStages, "10/10"}};
    for (const auto& c : cases) {
        CHudHarness h(c.stageIndex < kStages ? c.stageIndex : 0);
        h.game.stageIndex = c.stageIndex;  // past the last stage only as the all clear has it
        h.Frame();
        const std::vector<CDrawCall> japanese = Texts(h.Drawn(), kStageWord);
        const std::vector<CDrawCall> english = Texts(h.Drawn(), "Stage ");
        ASSERT_EQ(japanese.size(), 1u) << c.stageIndex;
        ASSERT_EQ(english.size(), 1u) << c.stageIndex;
        EXPECT_EQ(japanese[0].text, kStageWord + c.shown);
        EXPECT_EQ(english[0].text, std::string("Stage ") + c.shown);
        for (const CDrawCall& line : {japanese[0], english[0]}) {
            EXPECT_EQ(line.x1 + h.kit.TextWidth(line.text, line.font), 568) << "right-aligned inside the ring";
            EXPECT_GT(line.x1, 380) << "right of the recipe box";
            EXPECT_GE(line.y1, 64) << "below the ring's top row";
            EXPECT_LE(line.y1 + 24, 146) << "above the cook";
        }
        EXPECT_LT(japanese[0].y1, english[0].y1);
    }
}

TEST(HudTest, LifeShowsAsANumberBesideItsGauge) {
    CHudHarness h;
    h.Frame();
    std::vector<CDrawCall> life = Texts(h.Drawn(), "100");
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life[0].x1, 308) << "right of the gauge, which ends at 300";
    EXPECT_EQ(life[0].y1, 257);
    h.StopOn(3);  // milk: not in the recipe, a Miss
    ASSERT_EQ(h.game.life, 95);
    EXPECT_EQ(Texts(h.Drawn(), "100").size(), 0u);
    life = Texts(h.Drawn(), "95");
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life[0].x1, 308);
}

TEST(HudTest, EachCollectedRecipeEntryCarriesATickInsideItsSquare) {
    CHudHarness h;
    // The tick's green cells: all of them, and those inside the square from x left (64 wide,
    // y 110 to 174).
    auto ticks = [&h](int left, int* inside) {
        int all = 0;
        *inside = 0;
        for (const CDrawCall& c : h.Drawn())
            if (c.kind == Kind::Rect && c.colour == kTickGreen) {
                ++all;
                if (c.x1 >= left && c.x2 <= left + 64 && c.y1 >= 110 && c.y2 <= 174) ++*inside;
            }
        return all;
    };
    int inFlour = 0;
    h.Frame();
    EXPECT_EQ(ticks(105, &inFlour), 0) << "nothing collected, no tick";
    h.StopOn(1);  // flour: the first entry
    ASSERT_TRUE(h.game.currentStage.collected[0]);
    const int all = ticks(105, &inFlour);
    EXPECT_GT(all, 0);
    EXPECT_EQ(inFlour, all) << "the tick lies in flour's square (105 to 169), none on sugar's";
}

TEST(HudTest, EndScreensSayAClickPlaysAgainFromTheFrameItDoes) {
    const struct {
        SceneState state;
        std::int32_t lastIgnored;  // the last frameCount at which a press still does nothing
        int top;                   // the Japanese line's top; the English one is 30 below
    } cases[] = {{GameOver, kGameOverPressFrames, 384}, {AllClear, kAllClearPressFrames, 342}};
    for (const auto& c : cases) {
        CHudHarness h;
        h.game.state = c.state;
        h.game.frameCount = c.lastIgnored - 5;
        int firstShown = -1;
        while (firstShown < 0 && h.game.frameCount < c.lastIgnored + 5) {
            h.Frame();
            if (!Texts(h.Drawn(), "Click to play again").empty()) firstShown = h.game.frameCount;
        }
        EXPECT_EQ(firstShown, c.lastIgnored + 1) << "state " << c.state;
        const std::vector<CDrawCall> english = Texts(h.Drawn(), "Click to play again");
        const std::vector<CDrawCall> japanese = Texts(h.Drawn(), "\x83\x4E\x83\x8A\x83\x62\x83\x4E");
        ASSERT_EQ(english.size(), 1u);
        ASSERT_EQ(japanese.size(), 1u) << "its Japanese line too";
        EXPECT_EQ(japanese[0].y1, c.top) << "state " << c.state;
        EXPECT_EQ(english[0].y1, c.top + 30) << "state " << c.state;
        for (const CDrawCall& line : {japanese[0], english[0]}) {
            EXPECT_EQ(line.x1, 320 - h.kit.TextWidth(line.text, line.font) / 2) << "centred";
            EXPECT_EQ(line.colour, CKit::Colour(255, 255, 255));
        }
        // The very next frame's press counts.
        h.Frame(true);
        EXPECT_EQ(h.game.state, StageSetup) << "state " << c.state << ": a new game";
    }
}

TEST(HudTest, TheAllClearScoreIsTheOnlyScoreOnItsScreen) {
    CHudHarness h;
    h.game.state = AllClear;
    h.game.frameCount = 30;
    h.game.score = 12345;
    h.game.combo = 3;
    h.Frame();
    const std::vector<CDrawCall> scores = Texts(h.Drawn(), "12345");
    ASSERT_EQ(scores.size(), 1u) << "not the play screen's black one beneath";
    EXPECT_EQ(scores[0].colour, CKit::Colour(255, 0, 0));
    EXPECT_TRUE(Texts(h.Drawn(), "\x81\x7E").empty()) << "nor the combo beside it";
}

}  // namespace
