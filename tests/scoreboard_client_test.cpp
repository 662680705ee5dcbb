// The game on the score board, against a real tornelle-scoreboard on loopback: a won game sent
// and ranked, a run waiting in the queue while the board is down and sent at the next start (and
// dropped after its last try), a refusal shown and not retried, the end screen's question and the
// name typed, send=never opening no connection at all, the day's game on the day's board, the
// title's board, a board's run watched by its address, and the day's seed the server's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "scoreboard/verifier.h"
#include "shell/board_link.h"
#include "shell/board_play.h"
#include "shell/daily_seed.h"
#include "shell/frame_loop.h"
#include "shell/program.h"
#include "shell/replay_file.h"
#include "scoreboard_server.h"
#include "test_support.h"

namespace {
using nlohmann::json;

std::string GoldenReplay(const char* name, const CContentIdentity& content) {
    CReplayRecord record;
    EXPECT_EQ(ReadReplayFile(test::SourcePath(std::string("tests/replays/") + name + ".replay"), record), "");
    record.content = content;
    return FormatReplay(record);
}

// Polls until nothing is under way (at most a minute).
void Settle(CBoardLink& link) {
    for (int i = 0; i < 6000 && (link.Busy() || link.LastSend().state == CBoardSend::State::Sending); ++i) {
        link.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(link.Busy());
}

json Get(const test::CServer& server, const std::string& path) {
    auto answer = server.Client().Get(path.c_str());
    return answer && answer->status == 200 ? json::parse(answer->body, nullptr, false) : json();
}

// Lines of the server's log that are API requests.
int ApiRequests(const test::CServer& server) {
    std::istringstream log(test::ReadFile(server.log));
    int requests = 0;
    for (std::string line; std::getline(log, line);) requests += line.find(" /api/") != std::string::npos;
    return requests;
}

std::size_t QueueSize(const std::string& folder) {
    std::error_code error;
    std::size_t files = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++files;
    return files;
}

class BoardClientTest : public test::CBoardBackEnds {
protected:
    std::unique_ptr<test::CServer> Serve(int port = 0) {
        return std::make_unique<test::CServer>(store, data.path, game.path,
                                               std::vector<std::string>{"--runs-per-minute", "0"}, port);
    }

    const std::string queue = data.File("queue");
};
}  // namespace

TEST_P(BoardClientTest, AWonGameIsSentRankedAndOnTheTitlesBoard) {
    const auto server = Serve();
    CBoardLink link(server->Address() + "/", queue);
    link.Send("Ami", GoldenReplay("won_game", content));
    EXPECT_EQ(link.LastSend().state, CBoardSend::State::Sending);
    Settle(link);
    const CBoardSend& sent = link.LastSend();
    ASSERT_EQ(sent.state, CBoardSend::State::Sent) << sent.why;
    EXPECT_EQ(sent.score, 1125000);
    EXPECT_EQ(sent.rank, 1);
    EXPECT_EQ(sent.of, 1);
    EXPECT_FALSE(sent.daily);
    EXPECT_EQ(QueueSize(queue), 0u) << "an answered run leaves the queue";
    // A new game starts before the answer to the last one comes: it goes, but is not shown.
    link.Send("Ami", GoldenReplay("lost_game", content));
    link.ClearLastSend();
    Settle(link);
    EXPECT_EQ(link.LastSend().state, CBoardSend::State::None);
    EXPECT_EQ(Get(*server, "/api/board")["furthest"].size(), 2u);

    link.FetchBoard(UtcDay(std::time(nullptr)));
    EXPECT_EQ(link.Table().state, CBoardTable::State::Loading);
    Settle(link);
    ASSERT_EQ(link.Table().state, CBoardTable::State::Shown) << link.Table().why;
    ASSERT_EQ(link.Table().all.size(), 1u);
    EXPECT_EQ(link.Table().all[0].name, "Ami");
    EXPECT_EQ(link.Table().all[0].score, 1125000);
    EXPECT_TRUE(link.Table().today.empty());

    // The day's seed is the server's, for a table of days.
    for (const char* day : {"2000-01-01", "2026-12-18", "2028-02-29", "9999-12-31"})
        EXPECT_EQ(Get(*server, std::string("/api/daily?day=") + day)["seed"], std::to_string(DailySeed(day))) << day;
}

TEST_P(BoardClientTest, ARunWaitsWhileTheBoardIsDownAndGoesAtTheNextStart) {
    const int port = test::FreePort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    {
        CBoardLink link(address, queue);
        link.Send("Ami", GoldenReplay("won_game", content));
        Settle(link);
        EXPECT_EQ(link.LastSend().state, CBoardSend::State::Waiting);
        EXPECT_NE(link.LastSend().why, "");
    }
    std::vector<std::string> problems;
    auto waiting = QueuedRuns(queue, problems);
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].tries, 1);
    EXPECT_EQ(waiting[0].name, "Ami");

    const auto server = Serve(port);
    CBoardLink next(address, queue);
    next.SendQueued();
    Settle(next);
    EXPECT_TRUE(next.TakeMessages().empty());
    EXPECT_EQ(QueueSize(queue), 0u);
    const json board = Get(*server, "/api/board");
    ASSERT_EQ(board["won"].size(), 1u);
    EXPECT_EQ(board["won"][0]["name"], "Ami");
}

TEST_P(BoardClientTest, ARefusalIsShownWithTheBoardsReasonAndNotRetried) {
    const auto server = Serve();
    CReplayRecord claimed;
    ASSERT_EQ(ParseReplay(GoldenReplay("won_game", content), claimed), "");
    claimed.score += 1000;
    CBoardLink link(server->Address(), queue);
    link.Send("Ami", FormatReplay(claimed));
    Settle(link);
    ASSERT_EQ(link.LastSend().state, CBoardSend::State::Refused);
    EXPECT_NE(link.LastSend().why.find("score"), std::string::npos) << link.LastSend().why;
    EXPECT_EQ(QueueSize(queue), 0u) << "not kept to be sent again";
    CBoardLink next(server->Address(), queue);
    next.SendQueued();
    Settle(next);
    EXPECT_EQ(ApiRequests(*server), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardClientTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(BoardQueueTest, ARunIsDroppedAfterItsLastTryAndAFileThatIsNoRunIsLeft) {
    test::CScratchDir data;
    const std::string queue = data.File("queue");
    CQueuedRun run;
    run.name = "Ami";
    run.replay = "seed 1\nframes 2\n";
    run.tries = kMostBoardTries - 1;
    ASSERT_EQ(QueueRun(queue, run), "");
    test::WriteFile(queue + "/run-0000000000000000.txt", "not a run");
    CBoardLink link("http://127.0.0.1:" + std::to_string(test::FreePort()), queue);
    link.SendQueued();
    Settle(link);
    const std::vector<std::string> messages = link.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("not a queued run"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("dropped after 5 tries"), std::string::npos) << messages[1];
    EXPECT_FALSE(std::filesystem::exists(run.path));
    EXPECT_EQ(QueueSize(queue), 1u) << "what is not a run is left as it is";
}

#ifndef _WIN32
namespace {
// The game on the recording kit with a board: each finished game's replay goes to the board as
// the program gives it.
class BoardGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::PrepareGameDir(game.path);
        content = CVerifier(game.path).Content();
        server = std::make_unique<test::CServer>(std::vector<std::string>{"--data", data.path}, data.path, game.path,
                                                 std::vector<std::string>{"--runs-per-minute", "0"});
        settings.scoreboard = server->Address();
    }
    void Start() {
        runner = std::make_unique<CGameRunner>(kit, nullptr, settings);
        runner->RecordReplays([] { return std::uint64_t{7}; },
                              [this](const CReplayRecord& record) {
                                  kept = record;
                                  if (!record.practice) runner->BoardGameEnded(FormatReplay(record));
                              });
        runner->UseBoard(std::make_unique<CBoardPlay>(settings, data.File("queue")));
        ASSERT_EQ(runner->Start(), 0);
    }
    void Step() { ASSERT_TRUE(runner->Step()); }
    // Plays from the title (a press unless a game has started, the story skipped, a press every
    // 23 frames) until the game's end has settled.
    void PlayToTheEnd(bool started = false) {
        if (!started) kit.PressMouseAt(kit.Frame() + 1);
        for (int i = 0; i < 40000 && !CReplayRecorder::HasSettled(*runner->Game()); ++i) {
            const CGameMain& scene = *runner->Game();
            if (scene.state == Story) {
                CKitEvents skip;
                skip.skipPressed = true;
                kit.ScriptEvents(kit.Frame(), skip);
            } else if (kit.Frame() % 23 == 0 && !CReplayRecorder::IsEnd(scene.state)) {
                kit.PressMouseAt(kit.Frame());
            }
            Step();
        }
        ASSERT_TRUE(CReplayRecorder::HasSettled(*runner->Game()));
        Step();
    }
    // Steps until the board's answer to the game sent has come.
    void AwaitAnswer() {
        for (int i = 0; i < 6000 && runner->Board()->Link().LastSend().state == CBoardSend::State::Sending; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Step();
        }
    }
    bool Drew(const std::string& text) const {
        return std::any_of(kit.lastPresented.begin(), kit.lastPresented.end(), [&](const CDrawCall& call) {
            return call.kind == CDrawCall::Kind::Text && call.text.find(text) != std::string::npos;
        });
    }
    CKitEvents Event(bool CKitEvents::*which) {
        CKitEvents events;
        events.*which = true;
        return events;
    }

    test::CScratchDir game, data;
    test::CWorkingDir cwd{game.path};
    CContentIdentity content;
    std::unique_ptr<test::CServer> server;
    CPlayerSettings settings;
    CRecordingKit kit;
    std::unique_ptr<CGameRunner> runner;
    CReplayRecord kept;
};
}  // namespace

TEST_F(BoardGameTest, TheEndScreenAsksThenSendsUnderTheNameTyped) {
    Start();
    PlayToTheEnd();
    const int state = runner->Game()->state;
    ASSERT_EQ(runner->Board()->Question(), CBoardPlay::Asking::Offer);
    EXPECT_TRUE(Drew("Send to the board? Y / N"));
    kit.PressMouseAt(kit.Frame());  // outside Yes and No: the question stays, the game too
    Step();
    EXPECT_EQ(runner->Game()->state, state);
    EXPECT_EQ(runner->Board()->Question(), CBoardPlay::Asking::Offer);
    kit.ScriptEvents(kit.Frame(), Event(&CKitEvents::confirmPressed));
    Step();
    ASSERT_EQ(runner->Board()->Question(), CBoardPlay::Asking::Name) << "asked the first time";
    CKitEvents typed;
    typed.typed = " Amy";
    kit.ScriptEvents(kit.Frame(), typed);
    Step();
    kit.ScriptEvents(kit.Frame(), Event(&CKitEvents::erasePressed));
    Step();
    typed.typed = "i";
    kit.ScriptEvents(kit.Frame(), typed);
    Step();
    EXPECT_EQ(runner->Board()->Typed(), "Ami") << "no space first; Backspace erases";
    EXPECT_TRUE(Drew("Ami_"));
    kit.PressMouseAt(kit.Frame());  // Enter
    Step();
    EXPECT_EQ(runner->Game()->state, state) << "the press sent the name, not a new game";
    AwaitAnswer();
    const CBoardSend& sent = runner->Board()->Link().LastSend();
    ASSERT_EQ(sent.state, CBoardSend::State::Sent) << sent.why;
    EXPECT_EQ(sent.score, kept.score);
    EXPECT_EQ(runner->Settings().boardName, "Ami") << "kept for next time";
    Step();
    EXPECT_TRUE(Drew("Board: " + std::to_string(kept.score) + " points"));
    EXPECT_EQ(Get(*server, "/api/board")["furthest"][0]["name"], "Ami");
}

TEST_F(BoardGameTest, ANameTheBoardRefusesIsShownAndAskedAgainNextTime) {
    settings.send = SendMode::Always;
    settings.boardName = "Ami!";
    Start();
    PlayToTheEnd();
    AwaitAnswer();
    const CBoardSend& sent = runner->Board()->Link().LastSend();
    ASSERT_EQ(sent.state, CBoardSend::State::Refused);
    EXPECT_EQ(sent.why.rfind("the name may hold only", 0), 0u) << sent.why;
    Step();
    EXPECT_TRUE(Drew("The board refused this game: the name may hold only"));
    EXPECT_EQ(runner->Settings().boardName, "") << "not kept";
}

TEST_F(BoardGameTest, NeverSendsNothingAndOpensNoConnection) {
    settings.send = SendMode::Never;
    settings.boardName = "Ami";
    CQueuedRun waiting{"", "Ami", GoldenReplay("won_game", content), 0};
    ASSERT_EQ(QueueRun(data.File("queue"), waiting), "");
    Start();
    PlayToTheEnd();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(runner->Board()->Question(), CBoardPlay::Asking::None);
    EXPECT_EQ(runner->Board()->Link().LastSend().state, CBoardSend::State::None);
    runner->Finish();
    EXPECT_EQ(ApiRequests(*server), 0);
}

TEST_F(BoardGameTest, TheDaysGameStartsFromTheTitleAndGoesToTheDaysBoard) {
    settings.send = SendMode::Always;
    settings.boardName = "Ami";
    Start();
    Step();
    kit.ScriptEvents(kit.Frame(), Event(&CKitEvents::dailyPressed));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(runner->Game()->state, Story) << "the day's game starts as a press on the title starts one";
    const std::string today = UtcDay(std::time(nullptr));
    EXPECT_TRUE(Drew("Today's game \x81\x45 " + today));
    PlayToTheEnd(true);
    EXPECT_EQ(kept.seed, DailySeed(today));
    EXPECT_TRUE(kept.daily);
    EXPECT_EQ(runner->Board()->Question(), CBoardPlay::Asking::None) << "always: sent without asking";
    AwaitAnswer();
    const CBoardSend& sent = runner->Board()->Link().LastSend();
    ASSERT_EQ(sent.state, CBoardSend::State::Sent) << sent.why;
    EXPECT_TRUE(sent.daily);
    EXPECT_EQ(Get(*server, "/api/board?board=daily&day=" + today)["furthest"].size(), 1u);
}

TEST_F(BoardGameTest, BOnTheTitleShowsTheBoardsTopRunsOrThatItIsOffline) {
    httplib::Client client = server->Client();
    ASSERT_EQ(client
                  .Post("/api/runs", json{{"name", "Ami"}, {"replay", GoldenReplay("won_game", content)}}.dump(),
                        "application/json")
                  ->status,
              201);
    Start();
    Step();  // the title shows
    kit.ScriptEvents(kit.Frame(), Event(&CKitEvents::boardPressed));
    Step();
    EXPECT_TRUE(runner->Board()->ShowingBoard());
    EXPECT_TRUE(Drew("Loading..."));
    for (int i = 0; i < 6000 && runner->Board()->Link().Table().state == CBoardTable::State::Loading; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Step();
    }
    Step();
    EXPECT_TRUE(Drew("1. Ami"));
    EXPECT_TRUE(Drew("1125000"));
    EXPECT_EQ(runner->Game()->state, Title) << "the game's own title stays";
    kit.ScriptEvents(kit.Frame(), Event(&CKitEvents::boardPressed));
    Step();
    EXPECT_FALSE(Drew("1. Ami"));

    server->Stop(SIGKILL);
    kit.ScriptEvents(kit.Frame(), Event(&CKitEvents::boardPressed));
    Step();
    for (int i = 0; i < 6000 && runner->Board()->Link().Table().state == CBoardTable::State::Loading; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Step();
    }
    Step();
    EXPECT_TRUE(Drew("Offline"));
}

TEST_F(BoardGameTest, ABoardsRunIsWatchedByItsAddress) {
    httplib::Client client = server->Client();
    auto answer = client.Post("/api/runs", json{{"name", "Ami"}, {"replay", GoldenReplay("lost_game", content)}}.dump(),
                              "application/json");
    ASSERT_EQ(answer->status, 201);
    const std::string id = std::to_string(json::parse(answer->body)["id"].get<long long>());
    test::CScratchDir home;
    const test::CEnvironment dataHome("XDG_DATA_HOME", home.path), configHome("XDG_CONFIG_HOME", home.path);
    const struct {
        std::string address;
        int begins;
    } cases[] = {
        {server->Address() + "/api/runs/" + id + "/replay", CProgram::kRunning},
        {server->Address() + "/api/runs/999/replay", 2},
        {"http://127.0.0.1:" + std::to_string(test::FreePort()) + "/x.replay", 2},
    };
    for (const auto& c : cases) {
        CRecordingKit watchKit;
        CProgram program(watchKit);
        EXPECT_EQ(program.Begin({"--watch", c.address}), c.begins) << c.address;
        if (c.begins != CProgram::kRunning) continue;
        int frames = 0;
        while (frames < 20000 && !CReplayRecorder::HasSettled(*program.Runner()->Game()) && program.Step()) ++frames;
        EXPECT_EQ(program.Runner()->Game()->state, GameOver) << "played to the end the board measured";
        program.Finish();
    }
}
#endif
