// Replays the game keeps: a run of a won game and then a lost one, each kept once its end has
// settled, played again by tornelle-replay in a fresh folder to the same frames, score, stage
// and score file; the program keeping them in the player's data folder; --watch in the window's
// place (the recording kit) with its fast-forward, its pause and its end, and refusing a replay
// of other content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"
#include "shell/program.h"
#include "shell/replay_file.h"
#include "test_support.h"

#ifndef _WIN32

namespace {

// A frame of the game as tornelle-replay traces it, without the frame's number.
std::string TraceLine(const CGameMain& game) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d", game.state, game.stageIndex, game.cursor, game.life,
                  game.combo, game.score, game.frameCount, stopCountdown);
    return line;
}

// The golden replays' presses, moved to start after a frame of the run.
std::vector<int> PressesOf(const char* name, int after) {
    CReplayRecord record;
    EXPECT_EQ(ReadReplayFile(test::SourcePath(std::string("tests/replays/") + name + ".replay"), record), "");
    for (int& press : record.presses) press += after;
    return record.presses;
}

}  // namespace

TEST(KeptReplayTest, AWonAndALostGameAreKeptAndPlayAgainAsTheyWerePlayed) {
    test::CScratchDir run;
    test::PrepareGameDir(run.path);
    std::vector<CReplayRecord> kept;
    std::map<int, std::string> trace;  // the run's frames
    std::string scoresAfterTheFirst;
    // The won game's presses from the run's start; its last press, on the all-clear screen,
    // starts the second game, which the lost game's presses then play from its first frame.
    const std::vector<int> won = PressesOf("won_game", 0);
    const int secondStarts = won.back();
    {
        test::CWorkingDir cwd(run.path);
        CRecordingKit kit;
        kit.recordSounds = false;
        for (int frame : won) kit.PressMouseAt(frame);
        for (int frame : PressesOf("lost_game", secondStarts)) kit.PressMouseAt(frame);
        const std::uint64_t seeds[] = {11, 22};
        std::size_t nextSeed = 0;
        CGameRunner runner(kit, [&](const CGameMain& game, int frame) { trace[frame] = TraceLine(game); });
        runner.RecordReplays([&] { return seeds[nextSeed++ % 2]; }, [&](const CReplayRecord& r) { kept.push_back(r); });
        ASSERT_EQ(runner.Start(), 0);
        for (int frame = 1; frame <= secondStarts + 2000 && kept.size() < 2; ++frame) {
            ASSERT_TRUE(runner.Step());
            if (frame == secondStarts) scoresAfterTheFirst = test::ReadFile(run.File("score.dat"));
        }
        runner.Finish();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].seed, 11u);
        EXPECT_EQ(kept[1].seed, 22u) << "the second game was seeded afresh";
        EXPECT_EQ(kept[1].presses.front(), 2) << "counted from the second game's first frame";
        EXPECT_LT(kept[0].frames, secondStarts) << "kept when its end settled, before the next press";
    }
    const struct {
        const char* result;
        std::int32_t score, stage;
        int firstFrame;  // the run's frame before the game's first
    } expected[] = {{"won", 1125000, 10, 0}, {"lost", kept[1].score, kept[1].stage, secondStarts}};
    EXPECT_LT(kept[1].stage, 10);
    for (std::size_t i = 0; i < 2; ++i) {
        const CReplayRecord& record = kept[i];
        EXPECT_EQ(record.result, expected[i].result);
        EXPECT_EQ(record.score, expected[i].score);
        EXPECT_EQ(record.stage, expected[i].stage);
        EXPECT_EQ(record.date.size(), 20u) << record.date;
        EXPECT_EQ(record.content.stages.size(), 16u);

        // Played again from its file in a fresh folder, frame for frame as in the run.
        // The score file as it was when the game started.
        test::CScratchDir again;
        test::PrepareGameDir(again.path);
        if (i == 1) test::WriteFile(again.File("score.dat"), scoresAfterTheFirst);
        test::WriteFile(again.File("game.replay"), FormatReplay(record));
        const test::CRun played =
            test::RunIn(again.path, std::string(TORNELLE_REPLAY) + " --dir . --replay game.replay --trace trace.txt");
        ASSERT_EQ(played.exitCode, 0) << played.output;
        // Its outcome is its last line (the fixture's missing pictures are said before it).
        const std::string outcome = "score " + std::to_string(record.score) + " stage " + std::to_string(record.stage) +
                                    " result " + record.result + "\n";
        ASSERT_GE(played.output.size(), outcome.size());
        EXPECT_EQ(played.output.substr(played.output.size() - outcome.size()), outcome) << played.output;
        const std::vector<std::string> lines = test::Lines(test::ReadFile(again.File("trace.txt")));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(record.frames)) << record.result;
        for (int frame = 1; frame <= record.frames; ++frame) {
            const std::string& line = lines[static_cast<std::size_t>(frame - 1)];
            ASSERT_EQ(line.substr(line.find(' ') + 1), trace[expected[i].firstFrame + frame])
                << record.result << ": first difference at the game's frame " << frame;
        }
        // The won game enters its score as it did in the run; the lost one leaves the table.
        EXPECT_EQ(test::ReadFile(again.File("score.dat")), test::ReadFile(run.File("score.dat"))) << record.result;
    }
}

TEST(KeptReplayTest, TheProgramKeepsTheLastAndTheBestGameInTheDataFolder) {
    test::CScratchDir game, data, config;
    test::PrepareGameDir(game.path);
    const test::CEnvironment dataHome("XDG_DATA_HOME", data.path), configHome("XDG_CONFIG_HOME", config.path);
    test::CWorkingDir cwd(game.path);
    CRecordingKit kit;
    kit.recordSounds = false;
    const std::vector<int> lost = PressesOf("lost_game", 0);
    for (int frame : lost) kit.PressMouseAt(frame);
    kit.closeAfterFrames = lost.back() + 5;
    EXPECT_EQ(RunProgram({}, kit, [] { return std::uint64_t{22}; }), 0);
    CReplayRecord last, best;
    ASSERT_EQ(ReadReplayFile(data.File("tornelle/replays/last.replay"), last), "");
    ASSERT_EQ(ReadReplayFile(data.File("tornelle/replays/best.replay"), best), "");
    EXPECT_EQ(last.seed, 22u);
    EXPECT_EQ(last.result, "lost");
    EXPECT_EQ(FormatReplay(best), FormatReplay(last));
}

TEST(KeptReplayTest, WatchingPlaysTheReplayWithFastForwardAndPauseThenHoldsItsEnd) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    test::CWorkingDir cwd(dir.path);
    CReplayRecord record;
    ASSERT_EQ(ReadReplayFile(test::SourcePath("tests/replays/lost_game.replay"), record), "");
    record.frames = 700;  // its end settled (the last press, at 752, would start another game)
    const std::vector<std::string> expected =
        test::Lines(test::ReadFile(test::SourcePath("tests/replays/lost_game.trace")));
    CRecordingKit kit;
    kit.recordSounds = false;
    // The player's clicks do nothing to the game; F switches fast-forward; P pauses and a click
    // goes on; after the last frame a click closes.
    for (int frame = 1; frame < 3000; frame += 7) kit.PressMouseAt(frame);
    CKitEvents fastForward, pause;
    fastForward.fastForwardPressed = true;
    pause.pausePressed = true;
    kit.ScriptEvents(50, fastForward);
    kit.ScriptEvents(100, fastForward);
    kit.ScriptEvents(120, pause);
    std::map<int, std::string> seen;
    CGameRunner runner(kit, [&](const CGameMain& game, int frame) { seen[frame] = TraceLine(game); });
    runner.KeepScoresInMemory();
    runner.Watch(record);
    ASSERT_EQ(runner.Start(), 0);
    int steps = 0;
    while (runner.Step() && steps < 2000) ++steps;
    EXPECT_EQ(runner.Frames(), 700) << "the replay's frames, no more";
    ASSERT_EQ(seen.size(), 700u);
    for (int frame = 1; frame <= 700; ++frame) {
        const std::string& line = expected[static_cast<std::size_t>(frame - 1)];
        ASSERT_EQ(seen[frame], line.substr(line.find(' ') + 1)) << "first difference at frame " << frame;
    }
    // Steps 50 to 99 ran four frames each and presented one; the pause and the end held frames.
    EXPECT_LT(kit.presentedFrames, 700 - 3 * 49 + 60) << "fast-forward presented fewer frames";
    EXPECT_EQ(runner.Game()->state, GameOver);
    EXPECT_FALSE(runner.Step()) << "the click on the end closed the window";
}

TEST(KeptReplayTest, AReplayOfOtherContentOrAnUnreadableOneIsRefusedBeforeAnyWindow) {
    test::CScratchDir dir, config;
    test::PrepareGameDir(dir.path);
    const test::CEnvironment configHome("XDG_CONFIG_HOME", config.path);
    test::CWorkingDir cwd(dir.path);
    CReplayRecord record;
    record.seed = 1;
    record.frames = 10;
    record.content = {"0000000000000000", ""};
    test::WriteFile(dir.File("other.replay"), FormatReplay(record));
    test::WriteFile(dir.File("bad.replay"), "seed 1\n");
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"other.replay",
         "tornelle: other.replay: the replay was played with other content: the stage table (file/stage.csv) differs"},
        {"bad.replay", "tornelle: bad.replay: it gives no frames"},
        {"missing.replay", "tornelle: missing.replay: there is no such file"},
    };
    for (const auto& c : cases) {
        CRecordingKit kit;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram({"--watch", c.file}, kit), 2) << c.file;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        EXPECT_EQ(kit.presentedFrames, 0) << "no window: " << c.file;
    }
    // tornelle-replay refuses it too.
    const test::CRun refused = test::RunIn(dir.path, std::string(TORNELLE_REPLAY) + " --dir . --replay other.replay");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("other content"), std::string::npos) << refused.output;
}

#endif
