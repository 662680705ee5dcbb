// The API's handlers.
#include "scoreboard/scoreboard.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <future>
#include <nlohmann/json.hpp>

#include "kit/numbers.h"
#include "scoreboard/submission.h"
#include "shell/daily_seed.h"
#include "shell/replay_recorder.h"

namespace {
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Set before routing and read by the logger. Both run on the thread that serves the request, so a
// value per thread needs no lock.
thread_local Clock::time_point requestStart;

void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& why) {
    Answer(response, status, json{{"error", why}});
}

// Leaves out the replay and its hash, which keeps board answers small; the replay's text has its
// own route.
json RunJson(const CStoredRun& run) {
    return json{{"id", run.id},     {"name", run.name},     {"score", run.score},        {"stage", run.stage},
                {"won", run.won},   {"frames", run.frames}, {"greats", run.greats},      {"misses", run.misses},
                {"bads", run.bads}, {"day", run.day},       {"submitted", run.submitted}};
}

// The day a daily run belongs to: a seed of today's or yesterday's (a game begun before
// midnight) game; "" for any other seed.
std::string DailyDayOf(std::uint64_t seed) {
    const std::time_t now = std::time(nullptr);
    // Both moments come from one reading of the clock. UTC days have no daylight-saving shift, so
    // 86400 seconds back is the day before.
    for (const std::time_t moment : {now, now - 24 * 60 * 60}) {
        const std::string day = UtcDay(moment);
        if (DailySeed(day) == seed) return day;
    }
    return "";
}
}  // namespace

// The settings are copied, but store and verifier are kept as references and must outlive the
// board and its pool's jobs.
CScoreboard::CScoreboard(CRunStore& store, const CVerifier& verifier, const CScoreboardSettings& settings)
    : store(store),
      verifier(verifier),
      settings(settings),
      runLimit(settings.runsPerMinute, settings.runsBurst),
      pool(std::make_unique<CVerifyPool>(settings.threads, settings.queue)) {}

CScoreboard::~CScoreboard() { Stop(); }

// The pool object stays in place after stopping, because handlers may still call Submit on it. The
// destructor comes here again after an explicit Stop.
void CScoreboard::Stop() {
    if (pool) pool->Stop();
}

bool CScoreboard::ServePage(httplib::Server& server, const std::string& folder) {
    // Browsers compile wasm while it streams in only when it is served as application/wasm.
    for (const auto& [extension, type] : {std::pair<const char*, const char*>{"wasm", "application/wasm"},
                                          {"webmanifest", "application/manifest+json"},
                                          {"js", "text/javascript; charset=utf-8"},
                                          {"html", "text/html; charset=utf-8"},
                                          {"dat", "application/octet-stream"}})
        server.set_file_extension_and_mimetype_mapping(extension, type);
    // This handler runs for files served from the mount point, so the API's answers do not get the
    // header.
    server.set_file_request_handler([](const httplib::Request&, httplib::Response& response) {
        // As the development server: always asked again, answered 304 by the browser's copy.
        response.set_header("Cache-Control", "no-cache");
    });
    return server.set_mount_point("/", folder);
}

void CScoreboard::Route(httplib::Server& server) {
    // The server answers 413 to a body over 65536 + 4096 = 69632 bytes before a handler sees it.
    server.set_payload_max_length(kMaxRequestBody);
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        // Unhandled lets routing go on; Handled would end the request here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // One line a request: method, path (never the query or the body), status, milliseconds.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
        std::fprintf(stderr, "%s %s %d %.1f ms\n", request.method.c_str(), request.path.c_str(), response.status, ms);
    });

    server.Post("/api/runs", [this](const httplib::Request& request, httplib::Response& response) {
        // The token is taken before the body is parsed, so an unreadable submission costs one too.
        const int wait = runLimit.Take(request.remote_addr);
        if (wait > 0) {
            response.set_header("Retry-After", std::to_string(wait));
            return Refuse(response, 429,
                          "too many runs from this address; try again in " + std::to_string(wait) + " s");
        }
        CSubmission submission;
        std::string readWhy;
        // The result is 0 for a readable submission, else the HTTP status to refuse it with.
        const int unreadable = ReadSubmission(request.body, submission, readWhy);
        if (unreadable != 0) return Refuse(response, unreadable, readWhy);
        const CReplayRecord& replay = submission.replay;
        const std::string& replayText = submission.replayText;
        const std::string& name = submission.name;

        // Verified on the pool; this request's thread waits for it.
        auto verified = std::make_shared<std::promise<std::pair<std::string, CRunOutcome>>>();
        // A promise cannot be copied, so it sits behind a shared pointer that the job and this
        // handler both hold; the job can then be copied freely.
        std::future<std::pair<std::string, CRunOutcome>> result = verified->get_future();
        // The capture copies the replay record, although replay is a reference here, so the job
        // does not depend on this handler's locals.
        const bool queued = pool->Submit([this, replay, verified] {
            CRunOutcome outcome;
            const std::string why = verifier.Verify(replay, outcome);
            verified->set_value({why, outcome});
        });
        // This must return before result.get(): without a queued job, nothing would fulfil the
        // promise.
        if (!queued) {
            response.set_header("Retry-After", std::to_string(settings.retryAfterSeconds));
            return Refuse(response, 503, "the board is busy verifying other runs; try again shortly");
        }
        // Blocks until a worker has set the result, so each waiting submission holds one of the
        // server's threads.
        const auto [why, outcome] = result.get();
        if (!why.empty()) return Refuse(response, 422, why);

        CStoredRun run;
        run.name = name;
        run.replay = replayText;
        run.replayHash = HashText(replayText);
        // The figures come from the verifier's own play of the replay, not from anything the
        // client claimed about its score.
        run.score = outcome.score;
        run.stage = outcome.stage;
        run.won = outcome.won;
        run.frames = outcome.frames;
        run.greats = outcome.greats;
        run.misses = outcome.misses;
        run.bads = outcome.bads;
        run.day = DailyDayOf(replay.seed);
        run.submitted = DateNow();
        // Add must come before Rank and RunJson, since it sets run.id, which both of them use.
        const std::string stored = store.Add(run);
        if (stored == "duplicate") return Refuse(response, 409, "this replay is already on the board");
        if (!stored.empty()) {
            response.set_header("Retry-After", std::to_string(settings.retryAfterSeconds));
            return Refuse(response, 503, "the board cannot keep runs now: " + stored);
        }
        int rank = 0, of = 0;
        std::string rankWhy;
        // The run is already kept, so a failing Rank does not turn the answer into an error; with
        // the SQLite store, rank and of then stay 0.
        store.Rank(run, rank, of, rankWhy);
        json answer = RunJson(run);
        answer["rank"] = rank;
        answer["of"] = of;
        answer["board"] = run.day.empty() ? "all" : "daily";
        Answer(response, 201, answer);
    });

    server.Get("/api/board", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string board = request.has_param("board") ? request.get_param_value("board") : "all";
        if (board != "all" && board != "daily") return Refuse(response, 400, "board takes all or daily");
        CBoardQuery query;
        if (board == "daily") {
            // The day is read for the daily board alone. On the board of all runs query.day stays
            // empty, which the store takes as no day filter.
            query.day = request.has_param("day") ? request.get_param_value("day") : UtcDay(std::time(nullptr));
            if (!IsDay(query.day)) return Refuse(response, 400, "day takes a date, YYYY-MM-DD");
        }
        // Without a limit parameter the query keeps its default of 20.
        if (request.has_param("limit") && !ParseWholeNumber(request.get_param_value("limit"), 1, 100, query.limit))
            return Refuse(response, 400, "limit takes a number from 1 to 100");
        std::string why;
        const std::vector<CStoredRun> won = store.Won(query, why);
        const std::vector<CStoredRun> furthest = store.Furthest(query, why);
        // Both reads share why, so a failure in either one refuses the whole answer rather than
        // showing half a board.
        if (!why.empty()) return Refuse(response, 503, "the board cannot be read now: " + why);
        json answer{{"board", board}, {"won", json::array()}, {"furthest", json::array()}};
        if (!query.day.empty()) answer["day"] = query.day;
        for (std::size_t i = 0; i < won.size(); ++i) {
            json row = RunJson(won[i]);
            // The place follows from the position: index 0 is rank 1. This agrees with Rank, which
            // also orders by score and then by the lower id.
            row["rank"] = static_cast<int>(i) + 1;
            answer["won"].push_back(row);
        }
        for (const CStoredRun& run : furthest) answer["furthest"].push_back(RunJson(run));
        Answer(response, 200, answer);
    });

    // Finds the run named in the path. On failure it has already answered the request, so a caller
    // that gets false must just return.
    auto findRun = [this](const httplib::Request& request, httplib::Response& response, CStoredRun& run) {
        long long id = 0;
        // The route's pattern admits digits of any length and also 0, so the range is checked
        // here; an id of 0 gets a 404.
        if (!ParseWholeNumber(request.matches[1].str(), 1, INT64_MAX, id)) {
            Refuse(response, 404, "there is no such run");
            return false;
        }
        std::string why;
        if (store.Find(id, run, why)) return true;
        // An empty why means the store answered and has no such run; a filled one means the read
        // itself failed.
        if (why.empty())
            Refuse(response, 404, "there is no such run");
        else
            Refuse(response, 503, "the board cannot be read now: " + why);
        return false;
    };
    // The pattern has to match the whole path, so a path ending in /replay goes to the next route.
    server.Get(R"(/api/runs/([0-9]+))", [findRun](const httplib::Request& request, httplib::Response& response) {
        CStoredRun run;
        if (findRun(request, response, run)) Answer(response, 200, RunJson(run));
    });
    server.Get(R"(/api/runs/([0-9]+)/replay)", [findRun](const httplib::Request& request, httplib::Response& response) {
        CStoredRun run;
        if (!findRun(request, response, run)) return;
        // Makes a browser save the text as a file, such as run-42.replay for id 42, instead of
        // showing it.
        response.set_header("Content-Disposition",
                            "attachment; filename=\"run-" + std::to_string(run.id) + ".replay\"");
        response.set_content(run.replay, "text/plain; charset=utf-8");
    });

    server.Get("/api/daily", [](const httplib::Request& request, httplib::Response& response) {
        const std::string day = request.has_param("day") ? request.get_param_value("day") : UtcDay(std::time(nullptr));
        if (!IsDay(day)) return Refuse(response, 400, "day takes a date, YYYY-MM-DD");
        // The seed as text: a 64-bit number is more than a JSON reader's double holds exactly.
        Answer(response, 200, json{{"day", day}, {"seed", std::to_string(DailySeed(day))}});
    });

    server.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        const bool healthy = store.Healthy();
        response.status = healthy ? 200 : 503;
        response.set_content(healthy ? "ok\n" : "the database does not answer\n", "text/plain");
    });
}
