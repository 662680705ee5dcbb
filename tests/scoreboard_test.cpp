// tornelle-scoreboard as a real process on loopback with its SQLite board: runs verified by
// playing them again (the measured score, not the claimed one), the boards, a run and its replay,
// the day's seed, every kind of bad submission refused with its cause and nothing stored, the
// rate limit, kill -9 during submissions losing no answered run, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "scoreboard/player_name.h"
#include "scoreboard/run_store.h"
#include "scoreboard/submission.h"
#include "scoreboard/verifier.h"
#include "shell/daily_seed.h"
#include "shell/replay_file.h"
#include "scoreboard_server.h"
#include "test_support.h"

namespace {
using nlohmann::json;
using test::CServer;

// A golden replay with the content's identity, as the game keeps it.
std::string Replay(const char* name, const CContentIdentity& content, const std::string& date = "") {
    // The identity stored in the golden file is replaced by the content of the folder the server
    // plays, since a replay of other content is refused with 422. The date goes into the text too,
    // so one golden game can yield many different replays, each accepted as a run of its own.
    CReplayRecord record;
    EXPECT_EQ(ReadReplayFile(test::SourcePath(std::string("tests/replays/") + name + ".replay"), record), "");
    record.content = content;
    record.date = date;
    return FormatReplay(record);
}

// Posts over a client of its own and sets status to the HTTP status, or to -1 when no answer came,
// as after the server is killed. Parsing with exceptions off turns a body that is not JSON into a
// discarded value instead of throwing, so callers assert on status or on a field's presence first.
json Post(const CServer& server, const std::string& name, const std::string& replay, int& status) {
    httplib::Client client = server.Client();
    auto answer = client.Post("/api/runs", json{{"name", name}, {"replay", replay}}.dump(), "application/json");
    status = answer ? answer->status : -1;
    return answer ? json::parse(answer->body, nullptr, false) : json();
}

// Follows the same convention as Post: -1 and a null value without an answer, a discarded value
// for a body that is not JSON. It suits JSON paths only; a replay's text has to be fetched with
// the client itself.
json Get(const CServer& server, const std::string& path, int& status) {
    httplib::Client client = server.Client();
    auto answer = client.Get(path.c_str());
    status = answer ? answer->status : -1;
    return answer ? json::parse(answer->body, nullptr, false) : json();
}

// Each test runs against both back ends: SQLite in a folder, and PostgreSQL where the test
// cluster is given (CI starts one).
class ScoreboardTest : public test::CBoardBackEnds {};

}  // namespace

TEST_P(ScoreboardTest, RunsAreMeasuredByPlayingThemAndListedOnTheBoards) {
    CServer server(store, data.path, game.path, {"--runs-per-minute", "0"});
    int status = 0;
    // The replay's text is all the server gets besides the name, so score, stage and greats in the
    // answer come from playing it. The status is asserted before the fields are read, because a
    // refusal carries an error in their place.
    const json won = Post(server, "Ami", Replay("won_game", content), status);
    ASSERT_EQ(status, 201) << won.dump();
    EXPECT_EQ(won["score"], 1125000);
    EXPECT_EQ(won["stage"], 10);
    EXPECT_EQ(won["won"], true);
    EXPECT_GT(won["greats"].get<int>(), 0);
    EXPECT_EQ(won["rank"], 1);
    EXPECT_EQ(won["of"], 1);
    EXPECT_EQ(won["board"], "all");
    // This name is 13 bytes but 9 characters: two three-byte letters, a space, and letters, a
    // digit and the marks - _ . around them. It passes only if length and character class are
    // judged by character and not by byte.
    const json lost = Post(server, "\xE3\x81\x82\xE3\x81\x84 Bo-2_.", Replay("lost_game", content), status);
    ASSERT_EQ(status, 201) << lost.dump();
    EXPECT_EQ(lost["won"], false);
    EXPECT_LT(lost["stage"].get<int>(), 10);
    EXPECT_EQ(lost["rank"], 0) << "a lost game has no place among the won";

    const json board = Get(server, "/api/board?board=all&limit=10", status);
    ASSERT_EQ(status, 200);
    ASSERT_EQ(board["won"].size(), 1u);
    EXPECT_EQ(board["won"][0]["name"], "Ami");
    EXPECT_EQ(board["won"][0]["rank"], 1);
    // Both runs count here, the lost one included, while the won list above holds just one. That
    // makes this list the one to look at when a test asks whether anything was stored.
    ASSERT_EQ(board["furthest"].size(), 2u);
    EXPECT_EQ(board["furthest"][0]["stage"], 10) << "the furthest first";
    EXPECT_EQ(board["furthest"][1]["name"], "\xE3\x81\x82\xE3\x81\x84 Bo-2_.");
    EXPECT_EQ(Get(server, "/api/board?board=daily&day=2026-12-18", status)["won"].size(), 0u);

    const json run = Get(server, "/api/runs/" + std::to_string(won["id"].get<long long>()), status);
    ASSERT_EQ(status, 200);
    EXPECT_EQ(run["score"], 1125000);
    // Get would parse the body as JSON, so the plain client fetches it. The text must match what
    // was submitted byte for byte, which holds because Replay builds the same text again from the
    // same golden file and content.
    auto replay = server.Client().Get(("/api/runs/" + std::to_string(won["id"].get<long long>()) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->body, Replay("won_game", content)) << "any client can watch it";
    Get(server, "/api/runs/999", status);
    EXPECT_EQ(status, 404);

    const json daily = Get(server, "/api/daily?day=2026-12-18", status);
    ASSERT_EQ(status, 200);
    // The seed travels as a JSON string. It is far above 2^53, the limit up to which a double
    // holds every integer, so a client that reads JSON numbers as doubles would round it and play
    // another game.
    EXPECT_EQ(daily["seed"], "6413377873519644777") << "as docs/scoreboard.md computes it";
    EXPECT_EQ(DailySeed("2026-12-18"), 6413377873519644777ull);
    EXPECT_EQ(Get(server, "/api/daily", status)["day"], UtcDay(std::time(nullptr)));
    // One query for each kind of mistake: a well-formed day that is not in the calendar, an
    // unknown board, a limit below one, and a day written in the wrong order.
    const char* badQueries[] = {"/api/daily?day=2026-02-30", "/api/board?board=weekly", "/api/board?limit=0",
                                "/api/board?board=daily&day=18-12-2026"};
    for (const char* query : badQueries) {
        Get(server, query, status);
        EXPECT_EQ(status, 400) << query;
    }
    // Stop waits for the process to end, so the log read on the next line is complete. It also
    // sets pid to -1, which keeps the destructor from signalling a process that has already been
    // reaped.
    EXPECT_EQ(server.Stop(SIGTERM), 0) << "a clean stop: " << test::ReadFile(server.log);
    EXPECT_NE(test::ReadFile(server.log).find("POST /api/runs 201"), std::string::npos) << "one line a request";
}

TEST_P(ScoreboardTest, BadSubmissionsAreRefusedWithTheirCauseAndNothingStored) {
    CServer server(store, data.path, game.path, {"--runs-per-minute", "0", "--max-frames", "3000"});
    const std::string won = Replay("won_game", content);
    CReplayRecord claimed;
    // The good text is parsed back into a record so that each variant below starts from a replay
    // that would be accepted. The copies are taken after the false score is set, so each one puts
    // score back to -1 to be refused for its own change and not for the claim.
    ASSERT_EQ(ParseReplay(won, claimed), "");
    claimed.score = 2000000;
    CReplayRecord other = claimed;
    other.score = -1;
    other.content.stages = "0123456789abcdef";
    CReplayRecord practice = claimed;
    practice.score = -1;
    practice.practice = true;
    CReplayRecord tooLong = claimed;
    tooLong.score = -1;
    // One frame past the 3000 given to the server above, so the bound itself is tested and not
    // merely some very long replay.
    tooLong.frames = 3001;
    tooLong.presses.push_back(2990);
    CReplayRecord unfinished = claimed;
    unfinished.score = -1;
    // After 100 frames the game is still running, so there is no result to measure.
    unfinished.frames = 100;
    // The statuses fall into two groups: 400 when the replay's text or the name is malformed, 422
    // when the replay reads well but this board does not take it. why is only a part of the
    // expected message, so the rest of the wording may change.
    const struct {
        const char* what;
        std::string name, replay;
        int status;
        const char* why;
    } cases[] = {
        {"truncated", "Ami", won.substr(0, 20), 400, "the replay cannot be read"},
        {"junk", "Ami", "\x01\x02junk", 400, "the replay cannot be read"},
        {"other content", "Ami", FormatReplay(other), 422, "stage table"},
        {"a claimed score", "Ami", FormatReplay(claimed), 422, "claims a score of 2000000 but plays to 1125000"},
        {"past the frame bound", "Ami", FormatReplay(tooLong), 422, "more than the 3000 this board plays"},
        {"a game that does not end", "Ami", FormatReplay(unfinished), 422, "does not end within"},
        {"a practice game", "Ami", FormatReplay(practice), 422, "a practice game is not for the board"},
        {"an empty name", "", won, 400, "the name is empty"},
        {"a long name", "abcdefghijklmnopq", won, 400, "longer than 16 characters"},
        {"a control character", "A\tB", won, 400, "control character"},
        {"a format character",
         "A\xE2\x80\x8B"
         "B",
         won, 400, "format character"},  // zero-width space
        {"a symbol", "A!", won, 400, "only letters, digits"},
        {"a space at the end", "Ami ", won, 400, "starts or ends with a space"},
    };
    int status = 0;
    for (const auto& c : cases) {
        const json answer = Post(server, c.name, c.replay, status);
        EXPECT_EQ(status, c.status) << c.what << ": " << answer.dump();
        // Asserted before the field is read: contains is false for a null or discarded value too,
        // so a missing or unreadable answer ends the test here with the case's name.
        ASSERT_TRUE(answer.contains("error")) << c.what;
        EXPECT_NE(answer["error"].get<std::string>().find(c.why), std::string::npos) << c.what << ": " << answer.dump();
    }
    // Not JSON (or not UTF-8), fields missing, a replay over 64 KiB, a body over the bound.
    httplib::Client client = server.Client();
    EXPECT_EQ(client.Post("/api/runs", "{name", "application/json")->status, 400);
    // The body is written by hand because json's dump throws on a string that is not UTF-8, and
    // the byte FF never occurs in UTF-8.
    EXPECT_EQ(client.Post("/api/runs", "{\"name\": \"A\xFF\", \"replay\": \"seed 1\"}", "application/json")->status,
              400);
    EXPECT_EQ(client.Post("/api/runs", "{\"name\": \"Ami\"}", "application/json")->status, 400);
    // The filler alone is 65536 characters, so with the replay in front the field is over 64 KiB
    // whatever the golden's length. The body is still valid JSON with both fields, which leaves
    // size as the cause.
    const json big{{"name", "Ami"}, {"replay", won + std::string(64 * 1024, '#')}};
    EXPECT_EQ(client.Post("/api/runs", big.dump(), "application/json")->status, 413);
    auto huge = client.Post("/api/runs", std::string(200 * 1024, ' '), "application/json");
    // A server may refuse by closing the connection while the client is still sending so large a
    // body; the client then sees no answer at all, and that counts as a refusal too.
    EXPECT_TRUE(!huge || huge->status == 413);
    EXPECT_EQ(Get(server, "/api/board", status)["furthest"].size(), 0u) << "nothing stored";
    // The same replay twice: kept once.
    Post(server, "Ami", won, status);
    EXPECT_EQ(status, 201);
    // The second post uses another name, so the 409 shows that a duplicate is recognised by its
    // replay and not by its player.
    const json again = Post(server, "Bo", won, status);
    EXPECT_EQ(status, 409) << again.dump();
    EXPECT_EQ(Get(server, "/api/board", status)["furthest"].size(), 1u);
}

TEST_P(ScoreboardTest, AnAddressOverItsRateIsAskedToWait) {
    CServer server(store, data.path, game.path, {"--runs-per-minute", "2", "--runs-burst", "2"});
    int status = 0;
    for (int i = 0; i < 2; ++i) {
        // The date differs in each round; with equal texts the second post would be answered 409
        // as a duplicate and the rate would not be what is tested.
        Post(server, "Ami", Replay("lost_game", content, "run " + std::to_string(i)), status);
        EXPECT_EQ(status, 201) << i;
    }
    httplib::Client client = server.Client();
    // Sent at once after the two that used up the burst; at two runs a minute the next is due only
    // after about half a minute. The client is used directly because Post hands back the body and
    // not the headers.
    auto answer = client.Post("/api/runs", json{{"name", "Ami"}, {"replay", Replay("lost_game", content, "3")}}.dump(),
                              "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 429);
    EXPECT_FALSE(answer->get_header_value("Retry-After").empty());
}

TEST_P(ScoreboardTest, KilledDuringSubmissionsItLosesNoRunItAnswered) {
    // Holds the ids of runs answered with 201 and no others. A run that was stored but whose
    // answer was lost in the kill is not in it, so the board may later hold more runs than this
    // list.
    std::vector<long long> answered;
    {
        CServer server(store, data.path, game.path, {"--runs-per-minute", "0"});
        std::thread submitter([&] {
            for (int i = 0; i < 200; ++i) {
                int status = 0;
                const json answer =
                    Post(server, "Ami", Replay("lost_game", content, "run " + std::to_string(i)), status);
                // Once the server is killed, Post gives -1 and the loop ends; without this the
                // thread would go on through all 200 rounds.
                if (status != 201) break;  // the server is gone
                answered.push_back(answer["id"].get<long long>());
            }
        });
        while (answered.size() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Killed while the thread is still posting, and reaped before Stop returns. The join
        // follows because the thread uses server and answered by reference, and destroying a
        // thread that was not joined would end the test program.
        server.Stop(SIGKILL);
        submitter.join();
    }
    ASSERT_GE(answered.size(), 5u);
    // Starts on the same store as the killed server, so whatever it answers must have been read
    // back from there. With PostgreSQL only the server was killed; the cluster kept running.
    CServer again(store, data.path, game.path);
    int status = 0;
    for (long long id : answered) {
        const json run = Get(again, "/api/runs/" + std::to_string(id), status);
        EXPECT_EQ(status, 200) << "run " << id << " was answered 201";
    }
    const json board = Get(again, "/api/board?limit=100", status);
    // The list is cut at the limit of 100: with 150 answered runs at least 100 are expected, with
    // 7 at least 7, and 8 would also be right if one answer was lost.
    EXPECT_GE(board["furthest"].size(), std::min<std::size_t>(answered.size(), 100));
}

TEST_P(ScoreboardTest, ADatabaseThatGoesAwayAnswers503UntilItIsBack) {
    // A cluster of this test's own (tools/postgres_cluster.sh), stopped and started again on the
    // same port while the server runs: the tests that share the common cluster run meanwhile.
    if (GetParam() != "postgresql") GTEST_SKIP() << "for PostgreSQL only";
    const std::string control = test::SourcePath("tools/postgres_cluster.sh") + " ";
    test::CScratchDir cluster;
    chmod(cluster.path.c_str(), 0755);  // the cluster's own user works in it
    const test::CRun started = test::RunIn(cluster.path, control + "start " + cluster.path + "/pg");
    ASSERT_EQ(started.exitCode, 0) << started.output;
    // The first line printed by the script is the database's address. Without a line break find
    // gives npos, and substr then takes the whole output.
    std::string address = started.output.substr(0, started.output.find('\n'));
    // Stops the cluster on every way out after this point, failed assertions included. Locals are
    // destroyed in reverse order, so the server declared below is killed first, then the cluster
    // is stopped, and its folder object goes last.
    struct CStopCluster {
        std::string command;
        ~CStopCluster() { static_cast<void>(std::system(command.c_str()) == 0); }
    } stopAtEnd{control + "stop " + cluster.path + "/pg >/dev/null 2>&1"};
    CServer server({"--database", address}, data.path, game.path, {"--runs-per-minute", "0"});
    int status = 0;
    Post(server, "Ami", Replay("lost_game", content, "before"), status);
    EXPECT_EQ(status, 201);
    ASSERT_EQ(std::system((control + "stop " + cluster.path + "/pg").c_str()), 0);
    // Refused and not queued for later: the final count of 2 covers the runs before and after the
    // outage, and this one is not among them.
    const json refused = Post(server, "Ami", Replay("lost_game", content, "meanwhile"), status);
    EXPECT_EQ(status, 503) << refused.dump();
    EXPECT_EQ(server.Client().Get("/healthz")->status, 503);
    // Started from the same folder, so the earlier run is still there, and the running server
    // finds the cluster at the address it was given at its start.
    ASSERT_EQ(std::system((control + "start " + cluster.path + "/pg >/dev/null").c_str()), 0);
    Post(server, "Ami", Replay("lost_game", content, "after"), status);
    EXPECT_EQ(status, 201) << "the server never exited";
    EXPECT_EQ(Get(server, "/api/board", status)["furthest"].size(), 2u);
}

TEST(ScoreboardDiskTest, AFullDiskAnswers503AndTheBoardStaysReadable) {
    // A small file system of the test's own, filled up while the server runs (root only).
    test::CScratchDir game, logs, disk;
    test::PrepareGameDir(game.path);
    if (mount("tmpfs", disk.path.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after disk and before the server, so the server is gone before the unmount and the
    // mount is gone before the folder object. MNT_DETACH takes the mount out of the tree even if
    // something still has a file open on it.
    struct CUnmount {
        std::string path;
        ~CUnmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk.path};
    const CContentIdentity content = CVerifier(game.path).Content();
    // The log goes to another folder than the board, so the server can still write it when the
    // small file system is full.
    CServer server({"--data", disk.path}, logs.path, game.path, {"--runs-per-minute", "0"});
    int status = 0;
    Post(server, "Ami", Replay("won_game", content, "before"), status);
    ASSERT_EQ(status, 201);
    // Fill what is left, a block at a time, until the system says no.
    const std::string filler = disk.File("filler");
    if (FILE* file = std::fopen(filler.c_str(), "wb")) {
        const std::string block(4096, 'x');
        // Each block is flushed at once. Otherwise stdio could keep it in its buffer and report
        // success after the disk had run out.
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {}
        std::fclose(file);
    }
    const json refused = Post(server, "Ami", Replay("lost_game", content, "full"), status);
    EXPECT_EQ(status, 503) << refused.dump();
    EXPECT_NE(refused.dump().find("full"), std::string::npos) << refused.dump();
    const json board = Get(server, "/api/board", status);
    EXPECT_EQ(status, 200) << "the board stays readable";
    EXPECT_EQ(board["won"].size(), 1u);
    // Gives the room back while the same server process keeps running, so the next post shows that
    // it recovers without a restart.
    std::remove(filler.c_str());
    Post(server, "Ami", Replay("lost_game", content, "after"), status);
    EXPECT_EQ(status, 201) << "room again: runs are kept again";
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(ScoreboardPageTest, ThePageIsServedBesideItsBoard) {
    test::CScratchDir game, data, page;
    test::PrepareGameDir(game.path);
    test::WriteFile(page.File("index.html"), "<!doctype html><title>Tornelle</title>");
    // The length is given because the first byte is zero; without it the string would end there
    // and the file would be empty.
    test::WriteFile(page.File("tornelle.wasm"), std::string("\0asm", 4));
    test::WriteFile(page.File("tornelle.webmanifest"), "{}");
    CServer server({"--data", data.path}, data.path, game.path, {"--web", page.path});
    httplib::Client client = server.Client();
    const struct {
        const char* path;
        const char* type;
    } files[] = {{"/", "text/html; charset=utf-8"},
                 {"/tornelle.wasm", "application/wasm"},
                 {"/tornelle.webmanifest", "application/manifest+json"}};
    for (const auto& file : files) {
        auto answer = client.Get(file.path);
        ASSERT_TRUE(answer) << file.path;
        EXPECT_EQ(answer->status, 200) << file.path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), file.type) << file.path;
        // no-cache lets a browser keep its copy but makes it ask the server before using it, so a
        // changed page is picked up on the next visit.
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache") << file.path;
    }
    EXPECT_EQ(client.Get("/api/daily")->status, 200) << "the API beside the page";
    EXPECT_NE(client.Get("/../etc/passwd")->status, 200) << "nothing outside the page's folder";
}

// The parameter itself becomes the end of each test's name, as in
// Stores/ScoreboardTest.<test>/sqlite. googletest requires these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreboardTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PlayerNameTest, NamesAreNormalisedAndCheckedCharacterByCharacter) {
    std::string name;
    // "Cafe" with a combining acute accent becomes the composed "Café"; any script's letters.
    EXPECT_EQ(CheckPlayerName("Cafe\xCC\x81", name), "");
    // The letter e and the two-byte accent become one two-byte letter, so 6 bytes in 5 code points
    // come out as 5 bytes in 4 characters. Names that look the same are therefore stored the same.
    EXPECT_EQ(name, "Caf\xC3\xA9");
    EXPECT_EQ(CheckPlayerName("\xD0\x90\xD0\xBD\xD1\x8F 7", name), "");  // Аня 7
    EXPECT_EQ(CheckPlayerName("abcdefghijklmnop", name), "") << "sixteen characters";
    EXPECT_EQ(CheckPlayerName("A\xFF", name), "the name is not UTF-8");
    // The literal is split because A is a hexadecimal digit: written together, the escape would
    // run on and take it in.
    EXPECT_EQ(CheckPlayerName("\xCC\x81"
                              "A",
                              name),
              "the name may hold only letters, digits, spaces and - _ .")
        << "a mark begins nothing";
    EXPECT_EQ(CheckPlayerName(std::string(300, 'a'), name), "the name is longer than 16 characters");
}

// The submission reader's fuzz corpus (fuzz/corpus/scoreboard/), and what each answer means.
TEST(ScoreboardSubmissionTest, BodiesAreReadOrRefusedWithAStatusAndAReason) {
    // Counted so that an empty corpus folder fails the test; with no entries the loop would check
    // nothing and pass.
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath("fuzz/corpus/scoreboard"))) {
        CSubmission submission;
        std::string why;
        const int status = ReadSubmission(test::ReadFile(entry.path().string()), submission, why);
        EXPECT_TRUE(status == 0 || ((status == 400 || status == 413) && !why.empty())) << entry.path() << ": " << why;
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
    CSubmission submission;
    std::string why;
    // In the raw string the backslashes reach the JSON parser, which turns them into the accent
    // and the line breaks. The name is composed only after that, and the replay arrives already
    // parsed.
    EXPECT_EQ(ReadSubmission(R"({"name": "Cafe\u0301", "replay": "seed 5\nframes 9\n"})", submission, why), 0) << why;
    EXPECT_EQ(submission.name, "Caf\xC3\xA9");
    EXPECT_EQ(submission.replay.seed, 5u);
    const struct {
        std::string body;
        int status;
        const char* why;
    } cases[] = {
        {"[1, 2]", 400, "the body is not a JSON object"},
        {R"({"name": 7, "replay": "seed 1"})", 400, "name is missing"},
        {R"({"name": "Ami"})", 400, "replay is missing"},
        {R"({"name": "Ami", "replay": "frames 3"})", 400, "the replay cannot be read: it gives no seed"},
        {"{\"name\": \"Ami\", \"replay\": \"" + std::string(64 * 1024 + 1, '#') + "\"}", 413,
         "the replay is larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadSubmission(c.body, submission, why), c.status) << c.body.substr(0, 40);
        // The whole message is compared here, and why is reused from case to case, so every
        // refusal has to set it anew.
        EXPECT_EQ(why, c.why);
    }
}

TEST(ScoreboardSchemaTest, ABoardOfANewerSchemaIsRefused) {
    test::CScratchDir data;
    std::string why;
    // The first open creates the database file and its tables, which the plain SQLite connection
    // below then needs.
    ASSERT_NE(OpenSqliteStore(data.path, why), nullptr) << why;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(data.File("board.sqlite3").c_str(), &db), SQLITE_OK);
    // Adds a row beside those already in the table, so the newer version has to be noticed among
    // the older ones.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO schema_version (version) VALUES (99)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(OpenSqliteStore(data.path, why), nullptr);
    EXPECT_NE(why.find("schema version 99, newer than this server knows (1)"), std::string::npos) << why;
}
