// The board's HTTP API on a cpp-httplib server: runs submitted as replays and verified on the
// pool, the boards, a run and its replay, the day's seed and the health check, each request
// bounded, rate-limited per address where it costs, and logged in one line.
#pragma once

#include <memory>
#include <string>

#include "scoreboard/rate_limit.h"
#include "scoreboard/run_store.h"
#include "scoreboard/verifier.h"
#include "scoreboard/verify_pool.h"

namespace httplib {
class Server;
}

// The largest replay a run may carry, and the largest request body.
constexpr std::size_t kMaxReplayText = 64 * 1024;
constexpr std::size_t kMaxRequestBody = kMaxReplayText + 4096;

struct CScoreboardSettings {
    int threads = 1;            // verification workers
    int queue = 64;             // verifications waiting at most
    double runsPerMinute = 6;   // submissions an address may make a minute (0: no limit) ...
    double runsBurst = 10;      // ... at most this many at once
    int retryAfterSeconds = 5;  // what a 503 asks to wait
};

class CScoreboard {
public:
    CScoreboard(CRunStore& store, const CVerifier& verifier, const CScoreboardSettings& settings);
    ~CScoreboard();
    // Adds the API's routes, the body bound and the request log to server.
    void Route(httplib::Server& server);
    // Serves the browser build's files from folder at "/" beside the API, so one origin gives the
    // page and its board: the page's types (wasm, manifest), and no-cache so that a new build is
    // seen at once (the service worker keeps the page offline). False when folder is no folder.
    static bool ServePage(httplib::Server& server, const std::string& folder);
    // Takes no more submissions; the verifications in flight finish (the pool's destructor).
    void Stop();

private:
    CRunStore& store;
    const CVerifier& verifier;
    CScoreboardSettings settings;
    CRateLimit runLimit;
    std::unique_ptr<CVerifyPool> pool;
};
