// Screenshots compared with reviewed reference images: each reference in tests/references is a
// frame of a replay of the shipped game; the same replay drawn again must give the same picture,
// within a small tolerance, so a change to drawing shows up as a failing picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "kit/make_kit.h"
#include "kit/host_kit.h"
#include "test_support.h"

namespace {

// The pixels of a 640 x 480 PNG, drawn through the SDL kit and read back.
std::vector<std::uint32_t> Pixels(CHostKit& kit, const std::string& path) {
    std::vector<std::uint32_t> pixels;
    kit.SetClearColour(255, 0, 255);
    kit.Clear();
    const int image = kit.LoadImage(path);
    EXPECT_GE(image, 0) << path;
    kit.DrawImage(0, 0, image, false);
    kit.ReadBackBuffer(pixels);
    return pixels;
}

// Draws a frame of a replay of the shipped game, its content plain or packed into "file.dat"
// (with no "file" folder then), and compares it with the reviewed reference.
void CompareWithReference(const std::string& name, bool packed = false) {
    std::istringstream replay(test::ReadFile(test::SourcePath("tests/references/" + name + ".replay")));
    std::string key, seed, presses, frames, shot;
    while (replay >> key) {
        if (key == "seed") replay >> seed;
        if (key == "press") replay >> presses;
        if (key == "frames") replay >> frames;
        if (key == "shot") replay >> shot;
    }
    ASSERT_FALSE(shot.empty()) << name;
    test::CScratchDir dir;
    if (packed)
        ASSERT_EQ(test::PackFolder(test::SourcePath("file"), dir.File("file.dat")), "");
    else
        std::filesystem::create_directory_symlink(test::SourcePath("file"), dir.File("file"));
    const std::string picture = dir.File(name + ".png");
    const std::string command = std::string(TORNELLE_REPLAY) + " --dir " + dir.path + " --seed " + seed + " --press " +
                                presses + " --frames " + frames + " --shot " + shot + ":" + picture;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    ASSERT_EQ(kit->Start(), 0);
    kit->SetTransparentColour(0, 255, 0);
    const std::vector<std::uint32_t> expected = Pixels(*kit, test::SourcePath("tests/references/" + name + ".png"));
    const std::vector<std::uint32_t> actual = Pixels(*kit, picture);
    kit->Shutdown();
    ASSERT_EQ(actual.size(), expected.size());
    // A pixel differs when a channel is off by more than 8; at most 0.5 % of them may.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((actual[i] >> shift) & 0xFF),
                      e = static_cast<int>((expected[i] >> shift) & 0xFF);
            if (std::abs(a - e) > 8) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, actual.size() / 200) << name << ": " << differing << " pixels differ from the reference";
}

TEST(ScreenshotTest, TitleWithTheHighScores) { CompareWithReference("title"); }
TEST(ScreenshotTest, StageInPlayWithTheDialogue) { CompareWithReference("play"); }
TEST(ScreenshotTest, CookedDish) { CompareWithReference("dish"); }
TEST(ScreenshotTest, GameOverCurtain) { CompareWithReference("gameover"); }
TEST(ScreenshotTest, StageInPlayFromTheArchive) { CompareWithReference("play", true); }

}  // namespace
