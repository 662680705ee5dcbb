// What screen readers are told through a whole lost game and a won one: the title with its
// scores, the story's pages, each stop's rating, cleared stages, game over and all clear, each
// said once, when it happens.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "kit/sjis.h"
#include "shell/announcer.h"
#include "shell/frame_loop.h"
#include "shell/replay_file.h"
#include "test_support.h"

namespace {
// Plays a golden replay and gathers what the announcer says, a sentence a frame at most.
std::vector<std::string> Announcements(const char* name) {
    // Locals are destroyed in reverse order, so cwd ends before dir, whose path it was given.
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    test::CWorkingDir cwd(dir.path);
    CReplayRecord record;
    // An empty string means the replay was read. EXPECT, not ASSERT: gtest's ASSERT macros return
    // without a value, which a function returning a vector cannot do.
    EXPECT_EQ(ReadReplayFile(test::SourcePath(std::string("tests/replays/") + name + ".replay"), record), "");
    CRecordingKit kit;
    kit.recordSounds = false;
    CSjisConverter sjis;
    CAnnouncer announcer;
    std::vector<std::string> said;
    // The callback holds announcer, sjis and said by reference, so they are declared before the
    // runner and outlive it. One announcer serves the whole game, because it must remember what it
    // has already said.
    CGameRunner runner(kit, [&](const CGameMain& game, int) {
        const std::string text = announcer.AfterFrame(game, sjis);
        if (!text.empty()) said.push_back(text);
    });
    runner.Watch(record);
    EXPECT_EQ(runner.Start(), 0);
    for (int frame = 1; frame <= record.frames; ++frame) runner.Step();
    return said;
}

// How many sentences start with start, or (anywhere) hold it.
std::size_t Count(const std::vector<std::string>& said, const std::string& start) {
    // rfind from position 0 can match only at the very start: "Bad! Game over, score 0." counts
    // for "Bad! " but not for "Game over".
    return static_cast<std::size_t>(
        std::count_if(said.begin(), said.end(), [&](const std::string& text) { return text.rfind(start, 0) == 0; }));
}
std::size_t Holding(const std::vector<std::string>& said, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(
        said.begin(), said.end(), [&](const std::string& text) { return text.find(part) != std::string::npos; }));
}
}  // namespace

TEST(AnnouncerTest, ALostGameIsToldFromTheTitleToGameOver) {
    const std::vector<std::string> said = Announcements("lost_game");
    // ASSERT ends the test here, since front() of an empty vector is undefined.
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "Tornelle. High scores: 50000, 40000, 20000, 5000, 1000. Click to start.");
    // The fixture's script names its messages; each page of the story is said once.
    for (int page = 1; page <= 10; ++page)
        EXPECT_EQ(Count(said, "Event " + std::to_string(page) + ", message 0"), 1u) << page;
    EXPECT_EQ(Count(said, "Stage 1. Click to start."), 1u);
    EXPECT_EQ(Count(said, "Miss! score 0, combo 0, life 95."), 1u) << "the first stop, with its life";
    // The life belongs to the text looked for: "Bad! " alone would also count the last stop's
    // sentence, "Bad! Game over, score 0."
    EXPECT_EQ(Count(said, "Bad! score 0, combo 0, life 30."), 1u);
    EXPECT_EQ(Count(said, "Bad! Game over, score 0."), 1u) << "the last stop's rating, then the end";
    // Holding, not Count, because the sentence opens with the rating and "Game over" stands in its
    // middle.
    EXPECT_EQ(Holding(said, "Game over"), 1u);
}

TEST(AnnouncerTest, AWonGameIsToldStageByStageToAllClear) {
    const std::vector<std::string> said = Announcements("won_game");
    EXPECT_EQ(Count(said, "Nice cooking! Stage "), 10u) << "ten stages cleared";
    // A lower bound, as a stage may take more than one such stop; the text ends before the number,
    // so any score counts.
    EXPECT_GE(Count(said, "Great! score "), 10u);
    EXPECT_EQ(Count(said, "All clear! score 1125000."), 1u);
    EXPECT_EQ(Count(said, "Game over"), 0u);
    // The score just won, 1125000, must head the table; the scores after it are left open.
    EXPECT_EQ(said.back().rfind("Tornelle. High scores: 1125000, ", 0), 0u) << "the new game's title: " << said.back();
}

TEST(AnnouncerTest, AMessageOfSeveralRowsIsOneSentenceWithSpacesBetween) {
    CGameMain game;
    CEvent event;
    CMessageData message;
    message.rows = {"A small kitchen", "at the edge of town."};
    event.messages.push_back(std::move(message));
    game.messageWindow.events.push_back(std::move(event));
    game.messageWindow.currentEvent = 0;
    game.messageWindow.currentMessage = 0;
    game.state = Story;
    CSjisConverter sjis;
    CAnnouncer announcer;
    EXPECT_EQ(announcer.AfterFrame(game, sjis), "A small kitchen at the edge of town.");
    // Nothing in the game changed between the two calls, so the silence comes from what the
    // announcer remembers.
    EXPECT_EQ(announcer.AfterFrame(game, sjis), "") << "said once";
}

TEST(AnnouncerTest, AMessageOrRatingOutOfRangeSaysNothingOfIt) {
    CGameMain game;
    CEvent event;
    // One event with one message makes 0, 0 the only valid pair below: 1 is just past the end, -1
    // before the start. The valid pair comes last, to show that the bad ones do not keep the same
    // announcer from speaking afterwards.
    event.messages.emplace_back();
    event.messages.back().rows = {"Shown"};
    game.messageWindow.events.push_back(std::move(event));
    game.state = Story;
    CSjisConverter sjis;
    CAnnouncer announcer;
    const struct {
        int event, message;
        const char* said;
    } windows[] = {{1, 0, ""}, {-1, 0, ""}, {0, 1, ""}, {0, -1, ""}, {0, 0, "Shown"}};
    for (const auto& w : windows) {
        game.messageWindow.currentEvent = w.event;
        game.messageWindow.currentMessage = w.message;
        EXPECT_EQ(announcer.AfterFrame(game, sjis), w.said) << w.event << ", " << w.message;
    }
    for (const std::int32_t rating : {-1, 3, 0}) {
        // A frame in Spinning lets every round enter StopPause anew, so that its rating is news
        // again; what this frame says is not checked.
        game.state = Spinning;
        announcer.AfterFrame(game, sjis);
        game.lastStop.rating = rating;
        game.state = StopPause;
        // A rating without a word leaves its place empty, so the sentence starts at "! "; 0 gives
        // "Great! ".
        EXPECT_EQ(announcer.AfterFrame(game, sjis).rfind(rating == 0 ? "Great! " : "! ", 0), 0u) << rating;
    }
}
