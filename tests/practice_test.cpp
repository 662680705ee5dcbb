// Practice games and the records a player sees: the title's records line, a practice key or the
// shoulders' choice starting a stage reached straight at its start picture (and a stage not yet
// reached refused), a practice game keeping only its own replay and leaving the scores alone,
// its replay played back to the same end, and the records counted by the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"
#include "shell/program.h"
#include "shell/records_file.h"
#include "shell/replay_file.h"
#include "test_support.h"

namespace {

// Stages are counted from 1 here, while CGameMain::stageIndex counts from 0: PracticeKey(3) ends
// at stageIndex 2.
CKitEvents PracticeKey(int stage) {
    CKitEvents events;
    events.practiceStage = stage;
    return events;
}
// The sign gives the direction: a positive count moves the choice up, a negative one down.
CKitEvents Shoulders(int steps) {
    CKitEvents events;
    events.practiceSteps = steps;
    return events;
}

// The text has to lie within a single Text call. A line drawn in two calls is not found, even if
// it reads as one on the screen.
bool Drew(const std::vector<CDrawCall>& calls, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(), [&](const CDrawCall& call) {
        return call.kind == CDrawCall::Kind::Text && call.text.find(text) != std::string::npos;
    });
}

// The number of games and the score are there to be found in the title's line; bestStage decides
// which practice stages are open. The frames stay at their default, so a test that checks the time
// sets them itself.
CRecords Reached(int stage) {
    CRecords records;
    records.games = 2;
    records.bestStage = stage;
    records.bestScore = 5000;
    return records;
}

// The order of the fields matters: cwd is built from dir.path, and runner is built on kit.
// Destruction runs backwards, so the runner goes before its kit, and the folder last.
class PracticeTest : public ::testing::Test {
protected:
    void SetUp() override { test::PrepareGameDir(dir.path); }
    // Records and scene can be reached only after this call, which creates the runner. A failed
    // ASSERT leaves this helper alone, not the test that called it.
    void Start() {
        runner = std::make_unique<CGameRunner>(kit);
        ASSERT_EQ(runner->Start(), 0);
    }
    // Runs up to and including frame last, so what was scripted for that frame has taken effect on
    // return. It does nothing if the kit is already past it.
    void StepTo(int last) {
        while (kit.Frame() <= last) ASSERT_TRUE(runner->Step());
    }
    CGameMain& Game() { return *runner->Game(); }

    test::CScratchDir dir;
    test::CWorkingDir cwd{dir.path};
    CRecordingKit kit;
    std::unique_ptr<CGameRunner> runner;
};

}  // namespace

TEST_F(PracticeTest, AKeyStartsAStageReachedStraightAtItsStartPicture) {
    Start();
    runner->ShowRecords(Reached(3));
    kit.ScriptEvents(5, PracticeKey(5));
    kit.ScriptEvents(7, PracticeKey(3));
    StepTo(4);
    ASSERT_EQ(Game().state, Title);
    // The literal is split after each \x45 because a hex escape takes every hex digit that
    // follows: joined up, the 5 of 5000 and the 2 of "2 games" would become part of it.
    EXPECT_TRUE(Drew(kit.lastPresented,
                     "Best: stage 3\x81\x45"
                     "5000\x81\x45"
                     "2 games"));
    EXPECT_TRUE(Drew(kit.lastPresented, "1-0: "));
    StepTo(5);
    EXPECT_EQ(Game().state, Title) << "stage 5 is not reached yet";
    EXPECT_EQ(runner->RecordsView().NoticeText(), "Reach stage 5 first");
    EXPECT_TRUE(Drew(kit.lastPresented, "Reach stage 5 first"));
    StepTo(7);
    EXPECT_EQ(Game().state, StartPrompt) << "no story: the stage's start picture at once";
    EXPECT_EQ(Game().stageIndex, 2);
    EXPECT_TRUE(Game().practice);
    EXPECT_EQ(Game().life, 100);
    EXPECT_EQ(Game().score, 0);
    // Comparing the ring's first sprite with the stage's first panel shows that the ring was built
    // for stage 3, not just that the index was set.
    EXPECT_EQ(Game().ring[0].sprite, Game().SpriteAt(Game().stages[2].panels[0].kind)) << "stage 3's ring";
    EXPECT_TRUE(Drew(kit.lastPresented, "Practice")) << "the play screen is marked";
    EXPECT_FALSE(Drew(kit.lastPresented, "Best: stage")) << "the records line is the title's alone";
    kit.PressMouseAt(9);
    StepTo(9);
    EXPECT_EQ(Game().state, Spinning);
    // Checked again after the press, which must spin the chosen stage's ring and not begin a game
    // from the first stage.
    EXPECT_EQ(Game().stageIndex, 2);
}

TEST_F(PracticeTest, StageOneIsAlwaysOpenAndANewGameIsNoPracticeGame) {
    // ShowRecords is not called here, so the runner has no reached stage to go by.
    Start();
    kit.ScriptEvents(3, PracticeKey(2));
    kit.ScriptEvents(4, PracticeKey(1));
    StepTo(3);
    EXPECT_EQ(runner->RecordsView().NoticeText(), "Reach stage 2 first") << "no records: stage 1 alone";
    StepTo(4);
    EXPECT_EQ(Game().state, StartPrompt);
    EXPECT_EQ(Game().stageIndex, 0);
    EXPECT_TRUE(Game().practice);
    EXPECT_EQ(runner->RecordsView().NoticeText(), "") << "the notice goes with the title";
    Game().Init();
    EXPECT_FALSE(Game().practice);
}

// With stage 3 reached the choice goes round four values, 0 for none and then 1 to 3. From 2, two
// steps up give 4, which wraps to 0; from 0, one step down gives 3 and two give 2.
TEST_F(PracticeTest, TheShouldersChooseTheStageThatAPressStarts) {
    Start();
    runner->ShowRecords(Reached(3));
    // Each row starts from the choice the row before left, so the rows can't be reordered or
    // dropped singly.
    const struct {
        int frame, steps;
        bool skip;
        int choice;
    } steps[] = {
        {3, 1, false, 1},  {4, 1, false, 2}, {5, 2, false, 0},  // past stage 3: none again
        {6, -1, false, 3}, {7, 0, true, 0},                     // B drops the choice
        {8, -2, false, 2},
    };
    for (const auto& s : steps) {
        CKitEvents events = Shoulders(s.steps);
        events.skipPressed = s.skip;
        kit.ScriptEvents(s.frame, events);
        StepTo(s.frame);
        EXPECT_EQ(Game().practiceChoice, s.choice) << "frame " << s.frame;
        EXPECT_EQ(Game().state, Title);
    }
    EXPECT_TRUE(Drew(kit.lastPresented, "Practice stage 2: click or A"));
    kit.PressMouseAt(10);
    // Frame 9 has no events, so the choice of stage 2 must outlast an idle frame before the press
    // uses it.
    StepTo(10);
    EXPECT_EQ(Game().state, StartPrompt);
    EXPECT_EQ(Game().stageIndex, 1);
    EXPECT_TRUE(Game().practice);
    EXPECT_EQ(Game().practiceChoice, 0);
}

#ifndef _WIN32

TEST(PracticeProgramTest, APracticeGameKeepsOnlyItsReplayAndPlaysBackToTheSameEnd) {
    test::CScratchDir game, data, config;
    test::PrepareGameDir(game.path);
    // Both variables point into scratch folders and are set before the program is made, so its
    // replays land under data, where the test looks for them.
    const test::CEnvironment dataHome("XDG_DATA_HOME", data.path), configHome("XDG_CONFIG_HOME", config.path);
    test::CWorkingDir cwd(game.path);
    CRecords reached = Reached(10);
    // A start other than zero tells adding the time apart from overwriting it.
    reached.frames = 100;
    test::WriteFile(game.File("records.txt"), FormatRecords(reached));
    CRecordingKit kit;
    kit.recordSounds = false;
    kit.ScriptEvents(5, PracticeKey(10));
    CProgram program(kit, [] { return std::uint64_t{33}; });
    ASSERT_EQ(program.Begin({}), CProgram::kRunning);
    // Read after Begin, so that only what the game itself does to the scores can make the later
    // comparison fail.
    const std::string scores = test::ReadFile(game.File("score.dat"));
    // Presses every 23 frames from the start picture on until the game's end has settled (game
    // over, or the all-clear once stage 10 is cooked).
    int frame = 0;
    bool won = false;
    for (; frame < 20000; ++frame) {
        const CGameMain& scene = *program.Runner()->Game();
        won = scene.state == AllClear;
        // Leaving before Step makes frame the exact number of steps run: if the game settles after
        // 500, the records must hold 100 + 500 = 600 frames.
        if (CReplayRecorder::HasSettled(scene)) break;
        // No press is sent once an end state shows, since a press there can start another game
        // before this one has settled.
        if (frame > 5 && frame % 23 == 0 && !CReplayRecorder::IsEnd(scene.state)) kit.PressMouseAt(kit.Frame());
        ASSERT_TRUE(program.Step());
    }
    ASSERT_LT(frame, 20000) << "the practice game ended";
    EXPECT_EQ(program.Finish(), 0);

    const std::string replays = data.File("tornelle/replays/");
    CReplayRecord kept;
    ASSERT_EQ(ReadReplayFile(replays + "practice.replay", kept), "");
    EXPECT_TRUE(kept.practice);
    EXPECT_EQ(kept.start, 10);
    EXPECT_EQ(kept.result, won ? "won" : "lost");
    // Stage 10 is both the start and the last stage, so this holds whether the game was won or
    // lost.
    EXPECT_EQ(kept.stage, 10);
    EXPECT_FALSE(std::filesystem::exists(replays + "last.replay"));
    EXPECT_FALSE(std::filesystem::exists(replays + "best.replay"));
    EXPECT_EQ(test::ReadFile(game.File("score.dat")), scores) << "the scores are left alone";
    CRecordsFile records(game.File("records.txt"));
    ASSERT_EQ(records.Read(), "");
    EXPECT_EQ(records.Records().games, 2) << "a practice game is not counted";
    EXPECT_EQ(records.Records().frames, 100 + frame) << "but its time is";

    // tornelle-replay plays it from its stage to the same end.
    test::CScratchDir again;
    test::PrepareGameDir(again.path);
    test::WriteFile(again.File("practice.replay"), FormatReplay(kept));
    const test::CRun played =
        test::RunIn(again.path, std::string(TORNELLE_REPLAY) + " --dir . --replay practice.replay");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string outcome = "score " + std::to_string(kept.score) + " stage 10 result " + kept.result + "\n";
    // Without this check a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw instead of the test failing with the output shown.
    ASSERT_GE(played.output.size(), outcome.size());
    EXPECT_EQ(played.output.substr(played.output.size() - outcome.size()), outcome) << played.output;
}

TEST(PracticeProgramTest, TheRecordsCountWonAndLostGamesAndTheTimeOfAWatchedOne) {
    test::CScratchDir game, data, config;
    test::PrepareGameDir(game.path);
    const test::CEnvironment dataHome("XDG_DATA_HOME", data.path), configHome("XDG_CONFIG_HOME", config.path);
    test::CWorkingDir cwd(game.path);
    CReplayRecord won, lost;
    ASSERT_EQ(ReadReplayFile(test::SourcePath("tests/replays/won_game.replay"), won), "");
    ASSERT_EQ(ReadReplayFile(test::SourcePath("tests/replays/lost_game.replay"), lost), "");
    {
        // A won game, then a lost one started by the won game's last press.
        CRecordingKit kit;
        kit.recordSounds = false;
        for (int frame : won.presses) kit.PressMouseAt(frame);
        // The lost game's frames count from its own start, which is the won game's last press: if
        // that came at frame 4000, a press at 30 is sent at 4030.
        for (int frame : lost.presses) kit.PressMouseAt(frame + won.presses.back());
        kit.closeAfterFrames = won.presses.back() + lost.presses.back() + 5;
        // The first request gets 11 and the second 22; the modulo keeps a further request inside
        // the array.
        const std::uint64_t seeds[] = {11, 22};
        int next = 0;
        EXPECT_EQ(RunProgram({}, kit, [&] { return seeds[next++ % 2]; }), 0);
    }
    CRecordsFile file(game.File("records.txt"));
    ASSERT_EQ(file.Read(), "");
    CRecords records = file.Records();
    EXPECT_EQ(records.games, 2);
    EXPECT_EQ(records.won, 1);
    EXPECT_EQ(records.bestStage, 10);
    EXPECT_EQ(records.bestScore, 1125000);
    // The date depends on the clock, so only its length is checked.
    EXPECT_EQ(records.bestScoreDate.size(), 20u);
    EXPECT_GT(records.greats, 0);
    EXPECT_GT(records.longestCombo, 0);
    EXPECT_EQ(records.frames, won.presses.back() + lost.presses.back() + 5);

    // Watching a replay adds its time alone.
    {
        CRecordingKit kit;
        kit.recordSounds = false;
        kit.closeAfterFrames = 300;
        EXPECT_EQ(RunProgram({"--watch", data.File("tornelle/replays/last.replay")}, kit), 0);
    }
    ASSERT_EQ(file.Read(), "");
    CRecords expected = records;
    expected.frames += 300;
    // Comparing whole records also catches a watched replay that changes the games, the scores or
    // the date.
    EXPECT_EQ(file.Records(), expected);

    const test::CRun printed = test::RunIn(game.path, std::string(TORNELLE_BINARY) + " --records");
    EXPECT_EQ(printed.exitCode, 0) << printed.output;
    EXPECT_NE(printed.output.find("games played:  2\ngames won:     1\nbest stage:    10\n"), std::string::npos)
        << printed.output;
    // This replaces the records the checks above rely on, so it has to come last.
    test::WriteFile(game.File("records.txt"), "version 3\n");
    const test::CRun refused = test::RunIn(game.path, std::string(TORNELLE_BINARY) + " --records");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("records version 3"), std::string::npos) << refused.output;
}

#endif
