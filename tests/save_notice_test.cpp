// The notice that the player's files are not kept, through the recording kit: a score file that
// cannot be kept shows it over the title, replays not kept over the game-over screen, settings not
// kept soon after the change; it lasts five seconds and never reaches what the frame observer sees
// (traces and reference pictures).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"
#include "shell/program.h"
#include "shell/replay_file.h"
#include "test_support.h"

namespace {

const std::string kScoresEnglish = "Scores cannot be saved";
const std::string kScoresJapanese =
    "\x83\x58\x83\x52\x83\x41\x82\xF0\x82\xD9\x82\xBC\x82\xF1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

bool Shows(const std::vector<CDrawCall>& calls, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const CDrawCall& c) { return c.kind == CDrawCall::Kind::Text && c.text == text; });
}

TEST(SaveNoticeTest, AScoreFileThatCannotBeKeptShowsOverTheTitleForFiveSeconds) {
    const struct {
        const char* what;
        void (*prepare)(const std::string& dir);
        bool notice;
    } cases[] = {
        {"a writable folder", [](const std::string&) {}, false},
        {"a read-only score.dat",
         [](const std::string& dir) {
             test::WriteFile(dir + "/score.dat", std::string(20, '\0'));
             chmod((dir + "/score.dat").c_str(), 0444);
         },
         true},
        {"score.dat is a folder", [](const std::string& dir) { std::filesystem::create_directory(dir + "/score.dat"); },
         true},
    };
    for (const auto& c : cases) {
        test::CScratchDir dir;
        test::PrepareGameDir(dir.path);
        c.prepare(dir.path);
        test::CWorkingDir cwd(dir.path);
        CRecordingKit kit;
        kit.recordSounds = false;
        bool observerSawIt = false;
        CGameRunner runner(kit, [&](const CGameMain&, int) { observerSawIt |= Shows(kit.drawn, kScoresEnglish); });
        testing::internal::CaptureStderr();
        ASSERT_EQ(runner.Start(), 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        for (const int frame : {1, CSaveNotice::kShowFrames, CSaveNotice::kShowFrames + 1}) {
            while (kit.Frame() <= frame) ASSERT_TRUE(runner.Step());
            const bool showing = c.notice && frame <= CSaveNotice::kShowFrames;
            EXPECT_EQ(Shows(kit.lastPresented, kScoresEnglish), showing) << c.what << ", frame " << frame;
            EXPECT_EQ(Shows(kit.lastPresented, kScoresJapanese), showing) << c.what << ", frame " << frame;
            EXPECT_EQ(runner.Game()->state, Title) << c.what;
        }
        EXPECT_FALSE(observerSawIt) << c.what << ": the notice is drawn after the observer";
        EXPECT_EQ(err.find("not saved") != std::string::npos, c.notice) << c.what << ": " << err;
        runner.Finish();
    }
}

TEST(SaveNoticeTest, NoticesOfSeveralFilesShowTogetherAndTheLatestRestartsTheTime) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    test::CWorkingDir cwd(dir.path);
    CRecordingKit kit;
    CGameRunner runner(kit);
    ASSERT_EQ(runner.Start(), 0);
    EXPECT_EQ(runner.NotKeptShowing(), 0);
    runner.TellNotKept(CSaveNotice::kReplays);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(runner.Step());
    runner.TellNotKept(CSaveNotice::kSettings);
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.NotKeptShowing(), CSaveNotice::kReplays | CSaveNotice::kSettings);
    EXPECT_TRUE(Shows(kit.lastPresented, "Replays cannot be saved"));
    EXPECT_TRUE(Shows(kit.lastPresented, "Settings cannot be saved"));
    EXPECT_FALSE(Shows(kit.lastPresented, kScoresEnglish));
    for (int i = 1; i < CSaveNotice::kShowFrames; ++i) ASSERT_TRUE(runner.Step());
    EXPECT_TRUE(Shows(kit.lastPresented, "Replays cannot be saved")) << "five seconds from the latest failure";
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.NotKeptShowing(), 0);
    EXPECT_FALSE(Shows(kit.lastPresented, "Replays cannot be saved"));
    runner.Finish();
}

// The whole program on the recording kit with a data folder where replays cannot be kept (a file
// stands where their folder would be) and a read-only settings file.
TEST(SaveNoticeTest, ReplaysAndSettingsNotKeptShowInTheGame) {
    test::CScratchDir game, data, config;
    test::PrepareGameDir(game.path);
    test::WriteFile(data.path + "/tornelle", std::string("not a folder"));
    test::WriteFile(config.path + "/tornelle/settings.ini", std::string("flash=soft\n"));
    chmod((config.path + "/tornelle/settings.ini").c_str(), 0444);
    const test::CEnvironment dataHome("XDG_DATA_HOME", data.path), configHome("XDG_CONFIG_HOME", config.path);
    test::CWorkingDir cwd(game.path);

    CReplayRecord lost;
    ASSERT_EQ(ReadReplayFile(test::SourcePath("tests/replays/lost_game.replay"), lost), "");
    CRecordingKit kit;
    kit.recordSounds = false;
    for (int frame : lost.presses) kit.PressMouseAt(frame);
    CKitEvents mute;
    mute.mutePressed = true;
    kit.ScriptEvents(2, mute);
    CProgram program(kit, [&] { return lost.seed; });
    testing::internal::CaptureStderr();
    ASSERT_EQ(program.Begin({}), CProgram::kRunning);
    // The first frame each notice is drawn in, and the first frame of the game-over screen.
    int settingsShownAt = 0, replaysShownAt = 0, gameOverAt = 0;
    while (kit.Frame() <= lost.frames + 2 && program.Step()) {
        const int drawn = kit.Frame() - 1;
        if (!settingsShownAt && Shows(kit.lastPresented, "Settings cannot be saved")) settingsShownAt = drawn;
        if (!replaysShownAt && Shows(kit.lastPresented, "Replays cannot be saved")) replaysShownAt = drawn;
        if (!gameOverAt && program.Runner()->Game()->state == GameOver) gameOverAt = drawn;
    }
    program.Finish();
    const std::string err = testing::internal::GetCapturedStderr();
    // Muted in frame 2, kept (and failing) once that has stood for kSettleFrames frames.
    EXPECT_EQ(settingsShownAt, 2 + CProgram::kSettleFrames + 1);
    ASSERT_GT(gameOverAt, 0);
    EXPECT_GT(replaysShownAt, gameOverAt) << "over the game-over screen";
    EXPECT_NE(err.find("settings changed in this run are not kept"), std::string::npos) << err;
    EXPECT_NE(err.find("replays of this run are not kept"), std::string::npos) << err;
}

}  // namespace
