// The playtest: the bot's picture of the game against the game itself, whole games on fixture
// stages whose results are known by construction, the determinism of a run, the tool's command
// line, and the difficulty bands the shipped stages are tuned to.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game_harness.h"
#include "test_support.h"
#include "tools/playtest/playtest.h"

namespace {

// A content folder holding the shipped pictures, sounds, font and script with a stage table of
// the playtest fixtures (or the shipped one when none is named).
class CPlaytestContent {
public:
    explicit CPlaytestContent(const std::string& stageTable = "") {
        const std::filesystem::path file = std::filesystem::path(dir.path) / "file";
        std::filesystem::create_directory(file);
        for (const char* part : {"gra", "se", "bgm", "font", "mes.txt"})
            std::filesystem::create_symlink(test::SourcePath(std::string("file/") + part), file / part);
        const std::string table = stageTable.empty() ? test::SourcePath("file/stage.csv")
                                                     : test::SourcePath("tests/fixtures/playtest/" + stageTable);
        std::filesystem::copy_file(table, file / "stage.csv");
    }
    test::CScratchDir dir;
};

// A ring of milk (a Miss: the bot's stages need one flour) with flour on squares first to last.
std::vector<std::int32_t> FlourRun(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> ring(28, 3);
    for (std::int32_t s = first; s <= last; ++s) ring[static_cast<std::size_t>(s)] = 1;
    return ring;
}

CPlaytestSummary Play(int skill, const std::string& folder, int games, std::uint64_t seed = 1) {
    CPlaytestSummary summary(kSkills[skill].name);
    EXPECT_TRUE(PlaySkill(skill, folder, seed, games, summary));
    return summary;
}

TEST(PlaytestBot, StopWorthFollowsTheRule) {
    CGameMain::CStage stage = test::MakeStage({4, 4, 3}, {0, 4, 4, 3, 1});
    stage.panels[2].used = true;
    stage.collected[0] = true;  // one egg of two collected
    struct {
        const char* what;
        std::int32_t square;
        int worth;
    } const cases[] = {
        {"an egg the dish still needs", 1, kStopGood},
        {"a used egg square", 2, kStopBad},
        {"milk the dish needs", 3, kStopGood},
        {"flour it does not need", 4, kStopMiss},
        {"a cooking spot before the recipe is complete", 0, kStopMiss},
        {"a square past the ring", 28, kStopMiss},
    };
    for (const auto& c : cases) EXPECT_EQ(StopWorth(stage, c.square), c.worth) << c.what;
    stage.collected.assign(3, true);
    EXPECT_EQ(StopWorth(stage, 0), kStopGood) << "a cooking spot once everything is collected";
    stage.panels[0].used = true;
    EXPECT_EQ(StopWorth(stage, 0), kStopBad) << "a used cooking spot";
}

// The bot predicts the cursor from what the last frame left; the game must walk it there.
TEST(PlaytestBot, PredictsTheCursorTheGameWalks) {
    for (std::int32_t startFrameCount : {0, 1, 2, 7})
        for (std::int32_t startCursor : {0, 13, 27, 28}) {
            test::CGameHarness h;
            h.game.StartStage(1);
            h.Spin(startFrameCount, startCursor);
            for (int ahead = 1; ahead <= 60; ++ahead) {
                h.Frame();
                ASSERT_EQ(h.game.cursor, CursorAhead(startCursor, startFrameCount, ahead))
                    << "from square " << startCursor << " at frameCount " << startFrameCount << ", " << ahead
                    << " frames ahead";
            }
        }
}

// Aimed at a lone run of the needed kind, every delay of the stop (and for the jittery bots,
// every miss of the aim within their jitter) lands on the run.
TEST(PlaytestBot, AimsSoThatEveryDelayLandsOnTheRun) {
    struct {
        int jitter;
        std::int32_t first, last;  // the run of flour
    } const cases[] = {{0, 10, 12}, {2, 5, 9}, {4, 17, 23}};
    for (const auto& c : cases) {
        test::CGameHarness h;
        h.game.currentStage = test::MakeStage({1}, FlourRun(c.first, c.last));
        h.Spin(1, 20);
        const CPlaytestBot bot(c.jitter);
        const int aim = bot.AimAhead(h.game, 1);
        for (int off = -c.jitter; off <= c.jitter; ++off)
            for (int delay = 1; delay <= 5; ++delay) {
                const std::int32_t square = CursorAhead(h.game.cursor, h.game.frameCount, aim + off + delay);
                EXPECT_TRUE(square >= c.first && square <= c.last)
                    << "jitter " << c.jitter << ": aim " << aim << " off by " << off << ", delay " << delay
                    << " stops on square " << square;
            }
    }
}

TEST(PlaytestBot, OfEqualPressesItTakesTheEarliest) {
    // Two runs of flour as long as each other: many presses land every delay on flour, and the
    // bot waits for none it need not.
    std::vector<std::int32_t> ring(28, 3);
    for (std::int32_t s : {4, 5, 6, 7, 8, 9, 18, 19, 20, 21, 22, 23}) ring[static_cast<std::size_t>(s)] = 1;
    test::CGameHarness h;
    h.game.currentStage = test::MakeStage({1}, ring);
    const CPlaytestBot bot(0);
    for (std::int32_t cursor : {0, 10, 25}) {
        h.Spin(1, cursor);
        int earliest = -1;
        for (int ahead = 1; earliest < 0; ++ahead) {
            bool sure = true;
            for (int delay = 1; delay <= 5; ++delay)
                sure = sure && ring[static_cast<std::size_t>(CursorAhead(cursor, 1, ahead + delay))] == 1;
            if (sure) earliest = ahead;
        }
        EXPECT_EQ(bot.AimAhead(h.game, 1), earliest) << "cursor " << cursor;
    }
}

// Hand-made rings of milk (a Miss) with a run of flour the recipe needs, some with a used flour
// square (a Bad) after it, and the press each bot must choose there.
TEST(PlaytestBot, AimsAtTheBestPressItMayMake) {
    struct {
        const char* what;
        int jitter, soonest;
        std::int32_t cursor, frameCount;
        std::int32_t firstFlour, lastFlour, usedFlour;  // usedFlour -1: none
        int aim;
    } const cases[] = {
        {"a stop lands 1 to 5 frames after its press: the first delay goes to the milk before the run "
         "rather than the last to the used square after it",
         0, 1, 0, 1, 10, 11, 12, 18},
        {"a run only a press sooner than the button is free could catch whole waits for the next lap", 0, 3, 5, 1, 6, 8,
         -1, 57},
        {"free to press in the frame about to run, a jittery bot aims its jitter later, so no miss is sooner", 2, 1, 5,
         1, 6, 9, -1, 3},
        {"of the presses that land every delay on the run it takes the earlier middle one", 2, 3, 18, 0, 15, 18, -1,
         49},
        {"a press one frame later is better than the first it may make", 0, 1, 0, 0, 2, 4, -1, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> ring = FlourRun(c.firstFlour, c.lastFlour);
        if (c.usedFlour >= 0) ring[static_cast<std::size_t>(c.usedFlour)] = 1;
        test::CGameHarness h;
        h.game.currentStage = test::MakeStage({1}, ring);
        if (c.usedFlour >= 0) h.game.currentStage.panels[static_cast<std::size_t>(c.usedFlour)].used = true;
        h.Spin(c.frameCount, c.cursor);
        EXPECT_EQ(CPlaytestBot(c.jitter).AimAhead(h.game, c.soonest), c.aim) << c.what;
    }
}

// A jittery bot's press lands within its jitter of the frame it aims at, every miss in that
// spread turning up over a few dozen games and none outside it.
TEST(PlaytestBot, MissesItsAimByEveryAmountWithinItsJitter) {
    test::CGameHarness h;
    h.game.currentStage = test::MakeStage({1}, FlourRun(14, 16));
    h.Spin(0, 0);
    for (int jitter : {1, 2, 4}) {
        const int aim = CPlaytestBot(jitter).AimAhead(h.game, 1);
        std::set<int> misses;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            CPlaytestBot bot(jitter);
            bot.Seed(seed);
            int frame = 1;  // the scene stands still: the bot's plan alone decides the press
            while (frame < 100 && bot.ButtonsFor(h.game) == 0) ++frame;
            misses.insert(frame - aim);
        }
        std::set<int> spread;
        for (int miss = -jitter; miss <= jitter; ++miss) spread.insert(miss);
        EXPECT_EQ(misses, spread) << "jitter " << jitter << ", aim " << aim;
    }
}

// A press while a stop is on its way would put the stop off, even in the frame it is made; and
// a press needs the button up in the frame before it.
TEST(PlaytestBot, HoldsOffWhileAStopIsOnItsWayAndLetsTheButtonUp) {
    test::CGameHarness h;
    // Flour under every delay of a press in frame 1 or 2: the cursor steps onto square 1 in the
    // frame about to run.
    h.game.currentStage = test::MakeStage({1}, FlourRun(1, 4));
    h.Spin(0, 0);
    CPlaytestBot bot(0);
    stopCountdown = 0;
    EXPECT_EQ(bot.ButtonsFor(h.game), 0) << "the stop is made in the frame about to run";
    stopCountdown = -1;
    EXPECT_EQ(bot.ButtonsFor(h.game), kMouseLeft) << "the stop made, the next press is planned at once";
    // Were that press not taken, the next could go down no sooner than a frame after it comes up.
    EXPECT_EQ(bot.ButtonsFor(h.game), 0);
    EXPECT_EQ(bot.ButtonsFor(h.game), kMouseLeft);
}

TEST(Playtest, EveryBotWinsWhenEveryStopCanSucceed) {
    CPlaytestContent content("every_stop_succeeds.csv");
    for (int skill = 0; skill < kSkillCount; ++skill) {
        const CPlaytestSummary summary = Play(skill, content.dir.path, 5);
        EXPECT_EQ(summary.Wins(), 5) << summary.Report();
        EXPECT_EQ(summary.Greats(), 5 * kStages) << summary.Report();  // one flour per stage
        EXPECT_EQ(summary.Misses() + summary.Bads(), 0) << summary.Report();
        EXPECT_EQ(summary.ClearRate(kStages), 1.0);
        EXPECT_EQ(summary.MedianStage(), kStages);
    }
}

// Runs of three squares leave the stop's delay two frames to spare: only presses timed to the
// frame catch every ingredient and the cooking spot.
TEST(Playtest, ThePerfectBotNeverMissesOnShortRuns) {
    CPlaytestContent content("short_runs.csv");
    CPlaytestSummary summary(kSkills[0].name);
    ASSERT_TRUE(PlaySkill(0, content.dir.path, 1, 4, summary, [](int, std::uint64_t, const CGameResult& r) {
        EXPECT_TRUE(r.won && r.ended);
        EXPECT_EQ(r.stageReached, kStages);
        EXPECT_EQ(r.greats, 2 * kStages);  // flour and an egg per stage
        EXPECT_EQ(r.dishes, kStages);
        EXPECT_EQ(r.misses + r.bads, 0);
        EXPECT_GT(r.score, 0);
    }));
    EXPECT_EQ(summary.Wins(), 4) << summary.Report();
    EXPECT_EQ(summary.Misses() + summary.Bads(), 0) << summary.Report();
}

TEST(Playtest, NoBotClearsAStageWhereNoStopCanSucceed) {
    CPlaytestContent content("no_stop_succeeds.csv");
    for (int skill = 0; skill < kSkillCount; ++skill) {
        CPlaytestSummary summary(kSkills[skill].name);
        ASSERT_TRUE(PlaySkill(skill, content.dir.path, 3, 4, summary, [&](int, std::uint64_t, const CGameResult& r) {
            EXPECT_FALSE(r.won);
            EXPECT_EQ(r.stageReached, 1);
            EXPECT_EQ(r.greats + r.dishes, 0);
            // Each Miss cost 5 of the 100 life and each Bad 10, the last one perhaps less.
            const int lost = 5 * r.misses + 10 * r.bads;
            EXPECT_GE(lost, 100);
            EXPECT_LT(lost, 110);
        }));
        EXPECT_EQ(summary.ClearRate(1), 0.0) << summary.Report();
        EXPECT_EQ(summary.ClearRate(2), -1.0) << "no game reached stage 2";
    }
}

// A game's result depends on its seed alone, not on the games played before it; the same run
// seed plays the same games again.
TEST(Playtest, AGameDependsOnItsSeedAlone) {
    const std::string shipped = test::SourcePath("");
    std::vector<std::string> rows;
    CPlaytestSummary summary("skilled");
    ASSERT_TRUE(PlaySkill(1, shipped, 9, 3, summary, [&](int game, std::uint64_t seed, const CGameResult& r) {
        rows.push_back(CsvRow("skilled", game, seed, r));
    }));
    CPlaytestSession alone(kSkills[1].jitter, shipped);
    ASSERT_TRUE(alone.Start());
    EXPECT_EQ(CsvRow("skilled", 2, GameSeed(9, 1, 2), alone.Play(GameSeed(9, 1, 2))), rows[2]);
    CPlaytestSummary again("skilled");
    std::vector<std::string> rowsAgain;
    ASSERT_TRUE(PlaySkill(1, shipped, 9, 3, again, [&](int game, std::uint64_t seed, const CGameResult& r) {
        rowsAgain.push_back(CsvRow("skilled", game, seed, r));
    }));
    EXPECT_EQ(rowsAgain, rows);
}

// The seeds the CSV prints replay their games in later versions too, so GameSeed is pinned: SplitMix64's
// finaliser (whose first output from 0 is 0xe220a8397b1dcdaf) of the finalised run seed mixed with
// the skill and the game; the values are worked out from that definition.
TEST(Playtest, ARunSeedNamesTheSameGamesInEveryVersion) {
    const struct {
        std::uint64_t runSeed;
        int skill, game;
        std::uint64_t seed;
    } cases[] = {
        {0, 0, 0, 0xa706dd2f4d197e6fULL},
        {9, 1, 2, 0x9ba19c6d53365600ULL},
        {5, 2, 7, 0x98af73f1045b7cc3ULL},
        {~0ULL, 2, 999, 0x373a30d9f59a51ebULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameSeed(c.runSeed, c.skill, c.game), c.seed) << c.runSeed << " " << c.skill << " " << c.game;
}

// A game that runs past the cut-off is cut there and said to be unended, as is a session that
// cannot get back to the title within it.
TEST(Playtest, AGameIsCutOffAfterItsFrames) {
    CPlaytestContent content("every_stop_succeeds.csv");
    const auto play = [&](int maxFrames) {
        CPlaytestSession session(0, content.dir.path, maxFrames);
        EXPECT_TRUE(session.Start());
        return session.Play(7);
    };
    const CGameResult whole = play(kMaxGameFrames);
    ASSERT_TRUE(whole.ended && whole.won);
    const CGameResult justInTime = play(whole.frames);
    EXPECT_TRUE(justInTime.ended && justInTime.won) << "the game ends in the cut-off's last frame";
    const CGameResult cut = play(whole.frames - 1);
    EXPECT_FALSE(cut.ended);
    EXPECT_FALSE(cut.won);
    EXPECT_EQ(cut.frames, whole.frames - 1);
    const CGameResult noTitle = play(0);
    EXPECT_FALSE(noTitle.ended) << "the stage set-up before the title takes a frame";
    EXPECT_EQ(noTitle.frames, 0);
    EXPECT_EQ(noTitle.stageReached, 0) << "cut before its title, the game has no stage";
}

TEST(Playtest, PlaysWithoutWritingAnyFile) {
    CPlaytestContent content;
    test::CWorkingDir inside(content.dir.path);
    const CPlaytestSummary summary = Play(0, "", 2);
    EXPECT_EQ(summary.Games(), 2);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(content.dir.path))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"file"}) << "no score.dat, no lock file";
}

// Thousands of games in a row must not grow the kit's logs, which nothing reads.
TEST(Playtest, KeepsNoLogOfDrawsOrSounds) {
    CPlaytestContent content("every_stop_succeeds.csv");
    CPlaytestSession session(0, content.dir.path);
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.Play(GameSeed(1, 0, 0)).won);
    EXPECT_TRUE(session.RecordingKit().sounds.empty());
    EXPECT_TRUE(session.RecordingKit().drawn.empty());
    EXPECT_TRUE(session.RecordingKit().lastPresented.empty());
}

TEST(Playtest, SummaryCountsTheMedianAndClearRates) {
    CPlaytestSummary summary("casual");
    EXPECT_EQ(summary.WinRate(), 0.0) << "no games";
    EXPECT_EQ(summary.MedianStage(), 0.0) << "no games";
    for (int stage : {2, 5, 7, 10}) {
        CGameResult r;
        r.stageReached = stage;
        summary.Add(r);
    }
    EXPECT_EQ(summary.MedianStage(), 6) << "an even count takes the mean of the middle two";
    CGameResult won;
    won.won = true;
    won.stageReached = kStages;
    won.score = 250000;
    summary.Add(won);
    EXPECT_EQ(summary.MedianStage(), 7);
    EXPECT_DOUBLE_EQ(summary.WinRate(), 0.2);
    EXPECT_DOUBLE_EQ(summary.ClearRate(1), 1.0);
    EXPECT_DOUBLE_EQ(summary.ClearRate(2), 0.8);        // one of five lost there
    EXPECT_DOUBLE_EQ(summary.ClearRate(7), 2.0 / 3.0);  // 7, 10 and the win reached it
    EXPECT_DOUBLE_EQ(summary.ClearRate(10), 0.5);       // the win, and the game lost in stage 10
    summary.Add(CGameResult{});
    EXPECT_EQ(summary.MedianStage(), 6) << "(5 + 7) / 2 of six games";

    CPlaytestSummary one("perfect");
    one.Add(won);
    EXPECT_EQ(one.WinRate(), 1.0);
    EXPECT_NE(one.Report().find("  winners' scores: 250000 to 250000\n"), std::string::npos) << one.Report();
}

// The report adds up every game's stops, brackets the winners' scores (the lowest won first, the
// highest in between, so neither is the last), counts the games that were cut off, and marks the stages no game reached; a CSV row holds
// every field of a game.
TEST(Playtest, ReportAndCsvAddUpEveryGame) {
    const auto game = [](bool won, int stage, int score, int greats, int misses, int bads, bool ended = true) {
        CGameResult r;
        r.won = won;
        r.ended = ended;
        r.stageReached = stage;
        r.score = score;
        r.greats = greats;
        r.misses = misses;
        r.bads = bads;
        return r;
    };
    CPlaytestSummary summary("casual");
    for (const CGameResult& r :
         {game(true, 10, 180000, 20, 3, 1), game(true, 10, 250000, 20, 5, 0), game(false, 4, 40000, 6, 10, 2),
          game(true, 10, 200000, 20, 0, 0), game(false, 2, 9000, 1, 0, 0, false)})
        summary.Add(r);
    EXPECT_EQ(summary.Unended(), 1);
    EXPECT_EQ(summary.Report(),
              "casual: 5 games, 3 won (60.0 %), median stage reached 10\n"
              "  stages cleared (of the games that reached them): 1 100 %, 2 80 %, 3 100 %, 4 75 %, 5 100 %, "
              "6 100 %, 7 100 %, 8 100 %, 9 100 %, 10 100 %\n"
              "  stops: 67 Great, 18 Miss, 3 Bad\n"
              "  winners' scores: 180000 to 250000\n"
              "  1 games did not end within 1000000 frames\n");

    CPlaytestSummary lost("perfect");
    lost.Add(game(false, 2, 1000, 0, 20, 0));
    EXPECT_EQ(lost.Report(),
              "perfect: 1 games, 0 won (0.0 %), median stage reached 2\n"
              "  stages cleared (of the games that reached them): 1 100 %, 2 0 %, 3 -, 4 -, 5 -, 6 -, 7 -, 8 -, "
              "9 -, 10 -\n"
              "  stops: 0 Great, 20 Miss, 0 Bad\n"
              "  winners' scores: no game won\n");

    CGameResult row = game(true, 10, 200000, 20, 3, 1);
    row.dishes = 10;
    row.frames = 51234;
    EXPECT_EQ(CsvRow("casual", 4, ~0ULL, row), "casual,4,18446744073709551615,1,10,200000,20,3,1,10,51234\n");
    EXPECT_EQ(CsvRow("perfect", 0, 1, game(false, 3, 5000, 2, 20, 0)), "perfect,0,1,0,3,5000,2,20,0,0,0\n");
}

TEST(Playtest, ToolPrintsEachSkillAndWritesItsCsv) {
    test::CScratchDir out;
    const test::CRun run =
        test::RunIn(test::SourcePath(""), std::string(TORNELLE_PLAYTEST) + " --games 3 --skill casual --seed 5 --csv " +
                                              out.File("games.csv"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("casual: 3 games"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("perfect"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("stages cleared"), std::string::npos) << run.output;
    const std::string csv = test::ReadFile(out.File("games.csv"));
    EXPECT_EQ(csv.rfind(CsvHeader(), 0), 0u) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv;

    for (const char* bad : {"--games 0", "--skill expert", "--seed -1", "--frames 3", "--games"}) {
        const test::CRun refused = test::RunIn(test::SourcePath(""), std::string(TORNELLE_PLAYTEST) + " " + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad << ": " << refused.output;
        EXPECT_NE(refused.output.find("usage: tornelle-playtest"), std::string::npos) << bad;
    }
    // Content the game cannot run on (a file folder with nothing in it) is named with the game's reason.
    test::CScratchDir empty;
    std::filesystem::create_directory(empty.File("file"));
    const test::CRun cannot =
        test::RunIn(test::SourcePath(""), std::string(TORNELLE_PLAYTEST) + " --games 1 --data " + empty.path);
    EXPECT_EQ(cannot.exitCode, 1) << cannot.output;
    EXPECT_NE(cannot.output.find("Cannot load the font file/font/font.ttf"), std::string::npos) << cannot.output;
}

// The shipped stages' difficulty, over a few hundred games per skill with fixed seeds (so the
// figures are the same every run): the bands the stages were tuned to, each held with room to
// spare.
TEST(PlaytestBands, ShippedStagesAreWinnableAndRiseInDifficulty) {
    const std::string shipped = test::SourcePath("");
    const int games = 300;
    const CPlaytestSummary perfect = Play(0, shipped, games, 2026);
    const CPlaytestSummary skilled = Play(1, shipped, games, 2026);
    const CPlaytestSummary casual = Play(2, shipped, games, 2026);

    EXPECT_GE(perfect.WinRate(), 0.97) << perfect.Report();  // at least 95 %
    EXPECT_GE(skilled.WinRate(), 0.35) << skilled.Report();  // 30 to 70 %
    EXPECT_LE(skilled.WinRate(), 0.65) << skilled.Report();
    EXPECT_GE(casual.MedianStage(), 4.5) << casual.Report();  // 4 to 7
    EXPECT_LE(casual.MedianStage(), 6.5) << casual.Report();
    EXPECT_LE(casual.WinRate(), 0.05) << casual.Report();     // at most 10 %
    EXPECT_GE(casual.ClearRate(1), 0.98) << casual.Report();  // at least 95 %
    // Difficulty rises: for the skilled bot, each of stages 6 to 10 is cleared less often than
    // each of stages 1 to 3.
    double easiestLate = 0.0, hardestEarly = 1.0;
    for (int stage = 6; stage <= 10; ++stage) easiestLate = std::max(easiestLate, skilled.ClearRate(stage));
    for (int stage = 1; stage <= 3; ++stage) hardestEarly = std::min(hardestEarly, skilled.ClearRate(stage));
    EXPECT_LT(easiestLate, hardestEarly - 0.01) << skilled.Report();
}

}  // namespace
