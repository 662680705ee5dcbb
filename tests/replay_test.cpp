// Golden replays: whole games run by tornelle-replay from a seed and a press list, their
// per-frame traces compared line by line with the recorded ones in tests/replays.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>

#include "game/game_main.h"
#include "test_support.h"

namespace {

using CReplay = test::CReplayFile;
using test::Lines;
using test::ReadReplayFile;

CReplay ReadReplay(const std::string& name) {
    return ReadReplayFile(test::SourcePath("tests/replays/" + name + ".replay"));
}

// Runs a replay with the replay tool in a game folder and reads back its trace, a line a frame.
void RunReplay(const CReplay& replay, const std::string& dir, std::vector<std::string>& trace) {
    const std::string traceFile = dir + "/trace.txt";
    const std::string command = std::string(TORNELLE_REPLAY) + " --dir " + dir + " --seed " + replay.seed +
                                " --press " + replay.presses + " --frames " + replay.frames + " --trace " + traceFile;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    trace = Lines(test::ReadFile(traceFile));
}

// Runs a recorded replay in a fresh game folder and compares its trace with the recorded one.
void CheckReplay(const std::string& name, const std::string& dir) {
    const CReplay replay = ReadReplay(name);
    ASSERT_FALSE(replay.frames.empty()) << name;
    std::vector<std::string> actual;
    ASSERT_NO_FATAL_FAILURE(RunReplay(replay, dir, actual)) << name;
    const std::vector<std::string> expected =
        Lines(test::ReadFile(test::SourcePath("tests/replays/" + name + ".trace")));
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        ASSERT_EQ(actual[i], expected[i])
            << name << ": first difference at frame " << i + 1
            << " (frame state stageIndex cursor life combo score frameCount stopCountdown)";
    EXPECT_EQ(actual.size(), expected.size()) << name;
}

TEST(ReplayTest, WonGameEntersItsScore) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    CheckReplay("won_game", dir.path);
    // 1125000 enters the built-in table at the top; the fifth entry drops out.
    const std::string scores = test::ReadFile(dir.File("score.dat"));
    ASSERT_EQ(scores.size(), 20u);
    const auto at = [&scores](int i) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(scores[4 * i + b])) << (8 * b);
        return static_cast<std::int32_t>(v);
    };
    EXPECT_EQ(at(0), 1125000);
    EXPECT_EQ(at(1), 50000);
    EXPECT_EQ(at(4), 5000);
}

TEST(ReplayTest, LostGameLeavesTheScoresAlone) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    CheckReplay("lost_game", dir.path);
    EXPECT_EQ(test::ReadFile(dir.File("score.dat")).substr(0, 4), std::string("\x50\xC3\x00\x00", 4)) << "50000 first";
}

TEST(ReplayTest, TheSameGameFromAnArchive) {
    // The game folder packed into "file.dat" and the folder removed: the same trace.
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    ASSERT_EQ(test::PackFolder(dir.File("file"), dir.File("file.dat")), "");
    std::filesystem::remove_all(dir.File("file"));
    CheckReplay("won_game", dir.path);
}

TEST(ReplayTest, TheShippedContentIsWonByTheBrowserTestsGames) {
    // The browser tests play these in the page to have scores written there; remade by
    // tools/web/make_won_replay.py when the content or the rules change.
    for (const char* name : {"tests/web/won_game.replay", "tests/web/won_lower.replay"}) {
        SCOPED_TRACE(name);
        const CReplay replay = ReadReplayFile(test::SourcePath(name));
        ASSERT_FALSE(replay.score.empty());
        test::CScratchDir dir;
        std::filesystem::create_directory_symlink(test::SourcePath("file"), dir.File("file"));
        std::vector<std::string> trace;
        ASSERT_NO_FATAL_FAILURE(RunReplay(replay, dir.path, trace));
        ASSERT_FALSE(trace.empty());
        std::istringstream last(trace.back());
        int frame = 0, state = 0, stage = 0, cursor = 0, life = 0, combo = 0, points = 0;
        last >> frame >> state >> stage >> cursor >> life >> combo >> points;
        EXPECT_EQ(state, static_cast<int>(AllClear)) << "the game is not won at frame " << frame;
        EXPECT_EQ(std::to_string(points), replay.score);
    }
}

TEST(ReplayTest, BadStopsAndACookedDishAfterACombo) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    CheckReplay("bad_and_combo", dir.path);
}

}  // namespace

namespace {

// Runs the replay tool with arguments from a game folder.
test::CRun RunReplayTool(const std::string& dir, const std::string& arguments) {
    return test::RunIn(dir, std::string(TORNELLE_REPLAY) + " " + arguments);
}

TEST(ReplayTest, BadCommandLinesAreUsageErrors) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    const struct {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"", 2, "--frames is needed"},
        {"--seed 1 --press 1", 2, "--frames is needed"},
        {"--frames 10 --shot 11:x.png", 2, "--shot frame 11 is after the last frame"},
        {"--frames 10 --shot 99999999999999999999:x.png", 2, "--shot takes FRAME:PATH.png"},
        {"--frames 10 --shot 0:x.png", 2, "--shot takes FRAME:PATH.png"},
        {"--frames 10 --system-fonts no", 2, "--system-fonts takes on or off"},
        {"--frames", 2, "--frames needs a value (N)"},
        {"--frames 0", 0, ""},
    };
    for (const auto& c : cases) {
        const test::CRun run = RunReplayTool(dir.path, std::string("--dir ") + dir.path + " " + c.arguments);
        EXPECT_EQ(run.exitCode, c.status) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// The outcome is the game's end, whatever frames follow it: the won game's replay runs on past
// its all-clear to a new game, the lost one's past its game over.
TEST(ReplayTest, TheOutcomeIsTheGamesEndWhateverFramesFollow) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    test::WriteFile(dir.File("cut.replay"), "seed 11\npress 2,4,6\nframes 40\n");
    test::WriteFile(dir.File("told.replay"), "seed 22\npress " + ReadReplay("lost_game").presses +
                                                 "\nframes 762\nscore 1000\nstage 2\nresult lost\n");
    const struct {
        std::string replay;
        int exitCode;
        const char* says;
    } cases[] = {
        {test::SourcePath("tests/replays/won_game.replay"), 0, "score 1125000 stage 10 result won\n"},
        {test::SourcePath("tests/replays/lost_game.replay"), 0, "score 0 stage 1 result lost\n"},
        {"cut.replay", 0, "score 0 stage 1 result unfinished\n"},
        {"told.replay", 1,
         "told.replay ended lost with score 0 at stage 1, but was kept lost with score 1000 at stage 2"},
    };
    for (const auto& c : cases) {
        const test::CRun run = RunReplayTool(dir.path, "--dir " + dir.path + " --replay " + c.replay);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.replay << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.replay << ": " << run.output;
    }
}

// Every file a tool writes is checked to its close: a full disk is said, with the file and the
// system's reason, and the exit code is not 0.
TEST(ReplayTest, AFailedWriteIsSaidAndFailsTheRun) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    const std::string replay = std::string(TORNELLE_REPLAY) + " --dir " + dir.path + " --seed 1 --frames 50 ";
    const struct {
        std::string command;
        const char* says;
    } cases[] = {
        {replay + "--trace /dev/full", "tornelle-replay: cannot write /dev/full: No space left on device"},
        {replay + "--draws /dev/full", "tornelle-replay: cannot write /dev/full: No space left on device"},
        {replay + "--draw-list 3:/dev/full", "tornelle-replay: cannot write /dev/full: No space left on device"},
        {replay + "--trace " + dir.File("no/such/folder/trace"), "No such file or directory"},
        {std::string(TORNELLE_REPLAY) + " --dir " + dir.path + " --replay " +
             test::SourcePath("tests/replays/lost_game.replay") + " >/dev/full",
         "tornelle-replay: standard output: No space left on device"},
        {std::string(TORNELLE_PLAYTEST) + " --data " + dir.path + " --games 2 --skill perfect --csv /dev/full",
         "tornelle-playtest: cannot write /dev/full: No space left on device"},
        {std::string(TORNELLE_PLAYTEST) + " --data " + dir.path + " --games 2 --skill perfect >/dev/full",
         "tornelle-playtest: cannot write standard output: No space left on device"},
        {std::string(TORNELLE_CHECK) + " " + dir.File("file") + " >/dev/full",
         "tornelle-check: cannot write standard output: No space left on device"},
        {std::string(TORNELLE_PACK) + " --force file >/dev/null 2>&1; " + TORNELLE_PACK + " --list file.dat >/dev/full",
         "tornelle-pack: cannot write standard output: No space left on device"},
    };
    for (const auto& c : cases) {
        // In a subshell of its own: standard error comes back whatever the command does with its output.
        const test::CRun run = test::RunIn(dir.path, "(" + c.command + ")");
        EXPECT_NE(run.exitCode, 0) << c.command;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.command << ": " << run.output;
    }
}

TEST(ReplayTest, AGameThatCannotStartSaysWhy) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    std::filesystem::remove(dir.File("file/font/font.ttf"));
    const test::CRun run = RunReplayTool(dir.path, "--dir " + dir.path + " --frames 5");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("tornelle: フォント読込失敗"), std::string::npos) << run.output;
}

}  // namespace
