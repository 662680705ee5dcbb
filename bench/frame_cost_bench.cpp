// Frame cost benchmark: the real game drawn through the SDL kit on the software renderer, with
// pacing off, 2000 frames in each of seven states (the last spinning while games go to a score
// board on loopback, its answers taken each frame); prints the median, the 99th percentile and the
// maximum time of Update plus Present in milliseconds (the maximum is usually a state's first
// frame, which draws its text and sizes its pictures for the first time). With a name as its
// argument only that state runs (for profiling one state).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#ifndef TORNELLE_NO_LOCAL_BOARD
#include <httplib.h>
#endif

#include <thread>

#include "bench_support.h"
#include "shell/board_link.h"
#include "kit/make_kit.h"
#include "kit/headless.h"
#include "game/game_main.h"
#include "kit/kit.h"
#include "shell/frame_loop.h"

namespace {

struct CScenario {
    const char* name;
    // Puts the scene where this frame of the scenario should be, before its Update.
    std::function<void(CGameMain& game, int i)> setUp;
};

#ifndef TORNELLE_NO_LOCAL_BOARD
// A score board on loopback that takes every run after a few milliseconds, as a verifying board
// answers, for the frames that send while they run.
class CLocalBoard {
public:
    CLocalBoard() {
        server.Post("/api/runs", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            response.status = 201;
            response.set_content("{\"score\": 1000, \"rank\": 1, \"of\": 1, \"won\": true}", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~CLocalBoard() {
        server.stop();
        thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};
#else
// Without cpp-httplib, a board nobody answers at: each run fails at once (connection refused).
class CLocalBoard {
public:
    std::string Address() const { return "http://127.0.0.1:9"; }
};
#endif

}  // namespace

int main(int argc, char** argv) {
    UseHeadlessDrivers();
    bench::CContentDir content;
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    if (StartKit(*kit) != 0) return 1;
    kit->SetPacing(false);
    kit->OverrideMouse(0);
    CGameMain game;
    if (!game.Load()) return 1;
    game.Init();

    CLocalBoard board;
    CBoardLink link(board.Address(), "");  // no queue file: the frames' own cost alone
    int sent = 0;
    const std::string replay = "seed 1\nframes 1\n";

    const CScenario scenarios[] = {
        {"title",
         [](CGameMain& g, int i) {
             if (i == 0) g.state = StageSetup;
         }},
        {"story",
         [](CGameMain& g, int i) {
             if (i > 0) return;
             g.state = Story;
             g.frameCount = 0;
             g.messageWindow.StartEvent(1);
         }},
        {"spinning_with_dialogue",
         [](CGameMain& g, int i) {
             if (i > 0) return;
             g.StartStage(1);
             g.state = Spinning;
             g.frameCount = 0;
             g.cursor = 0;
             g.messageWindow.StartEvent(12);
         }},
        {"stop_pause_with_effects",
         [](CGameMain& g, int i) {
             g.life = 100;
             if (i % 30 != 0) return;
             if (i % 600 == 0) g.StartStage(1);
             g.state = Spinning;  // a stop evaluated in this frame, then 29 frames of pause
             g.frameCount = 1;
             g.cursor = (i / 30) % kRingSquares;
             stopCountdown = 0;
         }},
        {"stage_clear",
         [](CGameMain& g, int i) {
             g.state = StageClear;
             g.stageIndex = 3;
             g.frameCount = i % 119;
         }},
        {"game_over",
         [](CGameMain& g, int i) {
             g.state = GameOver;
             g.frameCount = i == 0 ? 1 : 2 + i % 148;
         }},
        // As spinning_with_dialogue, with a run sent whenever the last has been answered.
        {"spinning_while_sending",
         [&](CGameMain& g, int i) {
             if (i == 0) {
                 g.StartStage(1);
                 g.state = Spinning;
                 g.frameCount = 0;
                 g.cursor = 0;
                 g.messageWindow.StartEvent(12);
             }
             link.Poll();
             if (!link.Busy()) {
                 link.Send("Ami", replay);
                 ++sent;
             }
         }},
    };

    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 2000;
    for (const CScenario& scenario : scenarios) {
        if (argc > 1 && std::strcmp(argv[1], scenario.name) != 0) continue;
        std::vector<double> costs;
        for (int i = 0; i < kFrames; ++i) {
            scenario.setUp(game, i);
            const Clock::time_point start = Clock::now();
            RunFrame(*kit, game);
            costs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(costs.begin(), costs.end());
        std::printf("frame_cost_%s_median: %.3f ms\n", scenario.name, costs[costs.size() / 2]);
        std::printf("frame_cost_%s_p99: %.3f ms\n", scenario.name, costs[costs.size() * 99 / 100]);
        std::printf("frame_cost_%s_max: %.3f ms\n", scenario.name, costs.back());
    }
    if (argc <= 1 || std::strcmp(argv[1], "spinning_while_sending") == 0)
        std::printf("frame_cost_spinning_while_sending_runs: %d runs\n", sent);
    kit->Shutdown();
    return 0;
}
