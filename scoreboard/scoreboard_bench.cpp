// The score board's figures, as "name: value unit" lines (make scoreboard-bench): verification
// through HTTP and the database against the same replays played in-process on as many threads,
// the latency of a submission at 1, 8 and 64 clients, and board reads a second; against SQLite,
// and against PostgreSQL with one and two servers where an address is given.
//   scoreboard_bench [--database postgresql://...] [--threads N] [--games N]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "kit/numbers.h"
#include "scoreboard/scoreboard.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The replay fixture's content in a scratch folder, with a font as the game needs one.
std::string MakeContent(const fs::path& scratch) {
    // These filesystem calls take no error code, so a missing fixture or font throws and ends the
    // bench. The scratch folder must already exist.
    fs::copy(fs::path(TORNELLE_SOURCE_DIR) / "tests/fixtures/replay/file", scratch / "file",
             fs::copy_options::recursive);
    fs::create_directories(scratch / "file/font");
    fs::copy_file("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf", scratch / "file/font/font.ttf");
    return scratch.string();
}

// n distinct won games (their date lines differ): real-length games of some 2 200 frames.
std::vector<std::string> WonGames(const CContentIdentity& content, int n, int first) {
    // One recorded game is read and written out n times with a different date line. The store
    // keeps a replay once, so batches sent to one database need separate ranges of first, or they
    // would be answered 409.
    CReplayRecord record;
    if (!ReadReplayFile(std::string(TORNELLE_SOURCE_DIR) + "/tests/replays/won_game.replay", record).empty()) return {};
    // The replays must name the content that the verifier has loaded, not the content they were
    // recorded with.
    record.content = content;
    std::vector<std::string> games;
    for (int i = 0; i < n; ++i) {
        record.date = "bench " + std::to_string(first + i);
        games.push_back(FormatReplay(record));
    }
    return games;
}

// A server in this process on a free port, as tornelle-scoreboard runs it.
class CBenchServer {
public:
    CBenchServer(CRunStore& store, const CVerifier& verifier, int threads) {
        CScoreboardSettings settings;
        settings.threads = threads;
        settings.queue = 1000;
        settings.runsPerMinute = 0;
        board = std::make_unique<CScoreboard>(store, verifier, settings);
        board->Route(server);
        // Route installs the request log, so it can be removed only after that call; printing a
        // line a request would weigh on the figures.
        server.set_logger(nullptr);
        // Binding before the thread starts makes the port known here and ready to hand to clients.
        port = server.bind_to_any_port("127.0.0.1");
        listening = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CBenchServer() {
        // The listening thread returns only once the server stops, so stop must come before join.
        // After the join the members can go.
        server.stop();
        listening.join();
    }
    int port = 0;

private:
    httplib::Server server;
    std::unique_ptr<CScoreboard> board;
    std::thread listening;
};

// Submits the replays from `clients` threads to the ports in turn; each request's latency in ms.
std::vector<double> Submit(const std::vector<int>& ports, const std::vector<std::string>& replays, int clients,
                           int& failures) {
    // Sized up front: each thread writes only the slots whose index it drew, so the vector needs
    // no lock.
    std::vector<double> latencies(replays.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            // Clients are dealt out in turn: with two ports, clients 0, 2, 4 use the first and 1,
            // 3, 5 the second.
            httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
            client.set_read_timeout(300, 0);
            // The atomic counter hands out each index once, so a fast client simply sends more
            // replays than a slow one.
            for (std::size_t i; (i = next++) < replays.size();) {
                const auto start = Clock::now();
                const nlohmann::json body{{"name", "bench"}, {"replay", replays[i]}};
                auto answer = client.Post("/api/runs", body.dump(), "application/json");
                latencies[i] = Seconds(start) * 1000.0;
                // A missing answer and a status other than 201 both count as failed, and their
                // latency is still recorded.
                if (!answer || answer->status != 201) ++failed;
            }
        });
    for (std::thread& thread : threads) thread.join();
    failures = failed;
    return latencies;
}

// Takes a copy so that it can sort. For 16 values, p 0.5 gives index 8 and p 0.99 gives 15.84, cut
// to 15, the largest; the min keeps p 1 in range.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// The figures of one store, with `servers` servers sharing it (PostgreSQL).
void Measure(const std::string& label, const std::vector<CRunStore*>& stores, const CVerifier& verifier, int threads,
             int games, double bareFramesPerSecond, int& first) {
    // Held by pointer because a running server cannot be moved: its thread and its handlers refer
    // to it by address.
    std::vector<std::unique_ptr<CBenchServer>> servers;
    std::vector<int> ports;
    for (CRunStore* store : stores) {
        servers.push_back(std::make_unique<CBenchServer>(*store, verifier, threads));
        ports.push_back(servers.back()->port);
    }
    const std::vector<std::string> replays = WonGames(verifier.Content(), games, first);
    // Moves past the dates just used, so that the next batch, or the next Measure on the same
    // database, sends new replays.
    first += games;
    CReplayRecord one;
    // The replays differ only in their date, so the frame count of one holds for them all.
    ParseReplay(replays.front(), one);
    int failures = 0;
    const auto start = Clock::now();
    // Two clients for each worker, so that another game tends to be waiting when one is done: 4
    // threads on 2 servers make 16 clients.
    Submit(ports, replays, threads * 2 * static_cast<int>(ports.size()), failures);
    const double seconds = Seconds(start);
    const double frames = static_cast<double>(games) * one.frames / seconds;
    std::printf("scoreboard_%sverify_frames_per_second: %.0f frames/s\n", label.c_str(), frames);
    std::printf("scoreboard_%sverify_games_per_second: %.1f games/s\n", label.c_str(), games / seconds);
    // The share of the bare in-process speed that is left once HTTP, the queue and the database
    // are added.
    std::printf("scoreboard_%sverify_efficiency: %.3f ratio\n", label.c_str(), frames / bareFramesPerSecond);
    for (int clients : {1, 8, 64}) {
        // At least 16 requests, else two a client: 1 and 8 clients send 16, 64 clients send 128.
        const std::vector<std::string> batch = WonGames(verifier.Content(), std::max(clients * 2, 16), first);
        first += static_cast<int>(batch.size());
        const std::vector<double> latencies = Submit(ports, batch, clients, failures);
        std::printf("scoreboard_%spost_p50_ms_%d_clients: %.1f ms\n", label.c_str(), clients,
                    Percentile(latencies, 0.5));
        std::printf("scoreboard_%spost_p99_ms_%d_clients: %.1f ms\n", label.c_str(), clients,
                    Percentile(latencies, 0.99));
    }
    // Board reads from 8 clients for two seconds.
    std::atomic<long> reads{0};
    const auto readStart = Clock::now();
    std::vector<std::thread> readers;
    for (int c = 0; c < 8; ++c)
        readers.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
            // The clock is checked before each request, so the last ones end after the two
            // seconds; the rate below divides by the time really taken.
            while (Seconds(readStart) < 2.0)
                if (auto answer = client.Get("/api/board?limit=20"); answer && answer->status == 200) ++reads;
        });
    for (std::thread& reader : readers) reader.join();
    std::printf("scoreboard_%sboard_requests_per_second: %.0f requests/s\n", label.c_str(), reads / Seconds(readStart));
    if (failures > 0) std::printf("scoreboard_%sfailed_requests: %d requests\n", label.c_str(), failures);
}
}  // namespace

int main(int argc, char** argv) {
    std::string database;
    // hardware_concurrency may return 0 when the count is unknown; one thread is used then.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int games = 200;
    // Options are read in pairs, so a last option without a value is passed over, as is an unknown
    // name with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--database")
            database = value;
        else if (option == "--threads")
            ParseWholeNumber(value, 1, 256, threads);
        else if (option == "--games")
            ParseWholeNumber(value, 1, 100000, games);
    }
    std::error_code error;
    // The process id keeps two benches running at once out of each other's folder.
    const fs::path scratch = fs::temp_directory_path() / ("tornelle-scoreboard-bench-" + std::to_string(::getpid()));
    fs::remove_all(scratch, error);
    // Also makes the scratch folder itself, which MakeContent needs on the next line.
    fs::create_directories(scratch / "board");
    const CVerifier verifier(MakeContent(scratch));

    // The same replays in-process on as many threads: the rule's own cost.
    const std::vector<std::string> bare = WonGames(verifier.Content(), games, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<long long> frames{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < bare.size();) {
                CReplayRecord record;
                CRunOutcome outcome;
                ParseReplay(bare[i], record);
                // Only accepted replays add their frames, so a refused one lowers the figure.
                if (verifier.Verify(record, outcome).empty()) frames += record.frames;
            }
        });
    for (std::thread& worker : workers) worker.join();
    const double bareFrames = static_cast<double>(frames) / Seconds(start);
    std::printf("scoreboard_bare_frames_per_second: %.0f frames/s\n", bareFrames);
    std::printf("scoreboard_threads: %d threads\n", threads);

    // The bare run used dates 0 to games - 1, so the stores start at games.
    int first = games;
    std::string why;
    std::unique_ptr<CRunStore> sqlite = OpenSqliteStore((scratch / "board").string(), why);
    if (!sqlite) {
        std::fprintf(stderr, "scoreboard_bench: %s\n", why.c_str());
        return 1;
    }
    Measure("", {sqlite.get()}, verifier, threads, games, bareFrames, first);
    if (!database.empty()) {
        // Two stores on one database stand in for two server processes, each with its own
        // connection.
        std::unique_ptr<CRunStore> a = OpenPostgresStore(database, why), b = OpenPostgresStore(database, why);
        if (!a || !b) {
            std::fprintf(stderr, "scoreboard_bench: %s\n", why.c_str());
            return 1;
        }
        Measure("postgresql_", {a.get()}, verifier, threads, games, bareFrames, first);
        Measure("postgresql_two_servers_", {a.get(), b.get()}, verifier, threads, games, bareFrames, first);
    }
    // The SQLite store is still open here; POSIX systems let open files be removed.
    fs::remove_all(scratch, error);
    return 0;
}
