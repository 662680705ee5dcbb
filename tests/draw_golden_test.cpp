// Golden draw lists: replays of the shipped game drawn on the recording kit must make exactly the
// draw calls they made when the lists were recorded (tests/draws/, remade by
// tools/make_draw_goldens.py), frame by frame. A change to any coordinate, picture, colour, text
// or blend shows up as the first frame whose calls differ, with that frame's calls printed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_support.h"

namespace {

using test::Lines;

TEST(DrawGoldenTest, ReplaysOfTheShippedGameDrawWhatTheyDrew) {
    const struct {
        const char* golden;
        const char* replay;
    } cases[] = {{"tests/draws/play.draws", "tests/references/play.replay"},
                 {"tests/draws/gameover.draws", "tests/references/gameover.replay"},
                 {"tests/draws/won_game.draws", "tests/web/won_game.replay"}};
    for (const auto& c : cases) {
        const test::CReplayFile recorded = test::ReadReplayFile(test::SourcePath(c.replay));
        ASSERT_FALSE(recorded.frames.empty()) << c.replay;
        test::CScratchDir dir;
        std::filesystem::create_directory_symlink(test::SourcePath("file"), dir.File("file"));
        const std::string replay = std::string(TORNELLE_REPLAY) + " --dir " + dir.path + " --seed " + recorded.seed +
                                   " --press " + recorded.presses + " --frames " + recorded.frames;
        const test::CRun run = test::RunIn(dir.path, replay + " --draws " + dir.File("drawn"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> expected = Lines(test::ReadFile(test::SourcePath(c.golden)));
        const std::vector<std::string> actual = Lines(test::ReadFile(dir.File("drawn")));
        ASSERT_EQ(actual.size(), expected.size()) << c.golden << ": frames drawn";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (actual[i] == expected[i]) continue;
            // The frame's calls as they are now, to see what changed.
            const std::string frame = std::to_string(i + 1);
            std::filesystem::remove(dir.File("score.dat"));
            test::RunIn(dir.path, replay + " --draw-list " + frame + ":" + dir.File("list"));
            ADD_FAILURE() << c.golden << ": frame " << frame << " draws differently (" << actual[i] << ", recorded "
                          << expected[i] << "); its calls now:\n"
                          << test::ReadFile(dir.File("list"));
            break;
        }
    }
}

}  // namespace
