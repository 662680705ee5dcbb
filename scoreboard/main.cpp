// tornelle-scoreboard: the shared score board. Each submitted replay is played again with the
// game's own rules before its measured score goes on the board (docs/scoreboard.md).
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "kit/host.h"
#include "kit/numbers.h"
#include "scoreboard/scoreboard.h"
#include "shell/content_location.h"
#include "shell/option_table.h"

namespace {
// Reads the command line into one set of options, then runs the score board's HTTP server. A table
// of option rows drives both the parsing and the help text, so an option is described and read in
// one place. From the filled options, main finds the game content, builds the verifier, opens one
// of two run stores and hands them with the board settings to the scoreboard, which puts its
// routes on the server. A second thread waits for stop signals while the main thread listens.
struct CServerOptions {
    std::string data;      // the SQLite board's folder
    std::string database;  // a PostgreSQL address instead
    std::string content;   // the game's content; "" to find it as the game does
    std::string web;       // the browser build to serve beside the API; "" for none
    std::string bind = "127.0.0.1";
    int port = 8080;
    // Starts at the ceiling that --max-frames also has, so the option can lower the limit but not
    // raise it.
    int maxFrames = kMaxReplayFrames;
    CScoreboardSettings board;
    bool help = false;
};

// A whole-number option's reader: "" or "--name takes ...".
std::function<std::string(CServerOptions&, const std::string&)> Number(const char* name, int low, int high,
                                                                       int CServerOptions::*member) {
    // Captures by copy, because the reader outlives this call; name stays a bare pointer, so it
    // must be a literal or live as long. The member pointer picks the int to fill: for --port, a
    // refused value gives "--port takes a whole number from 1 to 65535".
    return [=](CServerOptions& o, const std::string& value) {
        if (ParseWholeNumber(value, low, high, o.*member)) return std::string();
        return std::string(name) + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    };
}

// A row holds the option's name, the label of its value (nullptr for --help, which takes none),
// its help text and a reader that returns "" or the complaint to print.
std::vector<COptionRow<CServerOptions>> Options() {
    using O = CServerOptions;
    return {
        {"--help", nullptr, "print this help and exit",
         [](O& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
        {"--data", "DIR", "keep the board in DIR (board.sqlite3, made when missing)",
         [](O& o, const std::string& value) {
             o.data = value;
             return value.empty() ? std::string("--data takes a folder") : std::string();
         }},
        {"--database", "URL", "keep the board in PostgreSQL (postgresql://...) instead",
         [](O& o, const std::string& value) {
             o.database = value;
             // rfind from position 0 can match only at the start, so this is a prefix test; both
             // spellings of the scheme pass.
             return value.rfind("postgresql://", 0) == 0 || value.rfind("postgres://", 0) == 0
                        ? std::string()
                        : std::string("--database takes a postgresql:// address");
         }},
        {"--content", "DIR", "verify runs against the game's content in DIR (holding file/ or file.dat)",
         [](O& o, const std::string& value) {
             o.content = value;
             return value.empty() ? std::string("--content takes a folder") : std::string();
         }},
        {"--web", "DIR", "serve the browser build in DIR (make web's build-web/) at / beside the API",
         [](O& o, const std::string& value) {
             o.web = value;
             return value.empty() ? std::string("--web takes a folder") : std::string();
         }},
        {"--bind", "ADDRESS", "listen on ADDRESS (127.0.0.1)",
         [](O& o, const std::string& value) {
             o.bind = value;
             return value.empty() ? std::string("--bind takes an address") : std::string();
         }},
        {"--port", "N", "listen on port N (8080)", Number("--port", 1, 65535, &O::port)},
        {"--threads", "N", "verify on N threads (one per core)",
         [](O& o, const std::string& value) {
             // Number cannot serve here: its member pointer reaches ints directly in
             // CServerOptions, and threads lies inside board.
             return ParseWholeNumber(value, 1, 256, o.board.threads) ? std::string()
                                                                     : std::string("--threads takes 1 to 256");
         }},
        {"--queue", "N", "let N runs wait for a thread, then answer 503 (64)",
         [](O& o, const std::string& value) {
             return ParseWholeNumber(value, 0, 100000, o.board.queue) ? std::string()
                                                                      : std::string("--queue takes 0 to 100000");
         }},
        {"--runs-per-minute", "N", "runs an address may submit a minute, 0 for no limit (6)",
         [](O& o, const std::string& value) {
             // Read into a local first, so that the setting keeps its value when the number is
             // refused.
             int number = 0;
             if (!ParseWholeNumber(value, 0, 1000000, number))
                 return std::string("--runs-per-minute takes 0 to 1000000");
             o.board.runsPerMinute = number;
             return std::string();
         }},
        {"--runs-burst", "N", "runs an address may submit at once (10)",
         [](O& o, const std::string& value) {
             int number = 0;
             // Zero is refused here, while --runs-per-minute takes it to mean no limit.
             if (!ParseWholeNumber(value, 1, 1000000, number)) return std::string("--runs-burst takes 1 to 1000000");
             o.board.runsBurst = number;
             return std::string();
         }},
        {"--max-frames", "N", "refuse replays of more frames (432000)",
         Number("--max-frames", 1, kMaxReplayFrames, &O::maxFrames)},
    };
}

std::string Usage() {
    return "usage: tornelle-scoreboard --data DIR [OPTION]...\n"
           "The shared score board: each submitted replay is played again with the game's rules, and\n"
           "what it measured goes on the board (docs/scoreboard.md).\n\n" +
           OptionLines(Options());
}
}  // namespace

// Setup is checked step by step before the server listens: 2 is returned for bad options, content
// or web folder, 1 for a store that does not open or an address that cannot be bound.
int main(int argc, char** argv) {
    CServerOptions options;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence at least 1.
    // This comes before parsing so that --threads can replace it.
    options.board.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string problem = ParseOptionTable(arguments, Options(), options);
    // A parsing problem is reported even when --help was given; --help itself needs no store.
    if (!problem.empty() || (!options.help && options.data.empty() && options.database.empty())) {
        std::fprintf(stderr, "tornelle-scoreboard: %s\n%s",
                     problem.empty() ? "--data or --database is needed" : problem.c_str(), Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // The content, found as the game finds it unless given.
    const CContentPlace place = FindContent(ProgramContentSearch(options.content));
    if (place.folder.empty()) {
        std::fprintf(stderr, "tornelle-scoreboard: no game content found (looked in %s)\n",
                     JoinPlaces(place.tried).c_str());
        return 2;
    }
    const CVerifier verifier(place.folder, options.maxFrames);
    if (verifier.Content().stages.empty()) {
        std::fprintf(stderr, "tornelle-scoreboard: the content in %s cannot be read\n", place.folder.c_str());
        return 2;
    }
    std::string why;
    std::unique_ptr<CRunStore> store;
    // When both stores are given, the database wins and the folder is not used.
    if (!options.database.empty()) {
        store = OpenPostgresStore(options.database, why);
    } else {
        ::mkdir(options.data.c_str(), 0700);
        store = OpenSqliteStore(options.data, why);
    }
    // The database's address is never printed: it may hold a password.
    const std::string where = options.database.empty() ? options.data : std::string("the PostgreSQL database");
    if (!store) {
        std::fprintf(stderr, "tornelle-scoreboard: %s: %s\n", where.c_str(), why.c_str());
        return 1;
    }

    // SIGTERM and SIGINT stop the server from a thread of their own: the requests in flight and
    // the verifications they wait for finish first.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Must come before the threads are started, since they inherit this mask: a thread with the
    // signal unblocked could take it, and its default action would end the process before sigwait
    // saw it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    CScoreboard board(*store, verifier, options.board);
    board.Route(server);
    if (!options.web.empty() && !CScoreboard::ServePage(server, options.web)) {
        std::fprintf(stderr, "tornelle-scoreboard: --web %s: no such folder\n", options.web.c_str());
        return 2;
    }
    // Binding apart from listening reports a taken port before the stopper thread exists, so this
    // return leaves no thread to join.
    if (!server.bind_to_port(options.bind, options.port)) {
        std::fprintf(stderr, "tornelle-scoreboard: cannot listen on %s port %d\n", options.bind.c_str(), options.port);
        return 1;
    }
    std::atomic<bool> signalled{false};
    // The thread uses the server, the board and the signal set by reference, so it must be joined
    // before main returns and destroys them.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Set before the server is stopped: the main thread tests it once listening returns, and
        // would otherwise send a needless second signal.
        signalled = true;
        std::fprintf(stderr, "tornelle-scoreboard: stopping (signal %d)\n", signal);
        board.Stop();
        server.stop();
    });
    std::fprintf(stderr, "tornelle-scoreboard: %s:%d, content %s, board %s, %d verifying threads\n",
                 options.bind.c_str(), options.port, place.folder.c_str(), where.c_str(), options.board.threads);
    server.listen_after_bind();
    // Listening ended some other way than a signal: wake the stopper (every other thread blocks
    // the signal) so that it can be joined.
    if (!signalled) kill(getpid(), SIGINT);
    stopper.join();
    return signalled ? 0 : 1;
}
