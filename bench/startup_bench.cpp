// Start-up benchmark: time from process start to the first presented frame and peak resident
// memory, for the game and for a bare kit that presents one empty frame, measured in the same
// run (eleven starts each, taking turns; medians), and the time SDL's game controller subsystem
// takes to start (the kit starts it after the first frames). Each start is a child process: this
// program run again.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "bench_support.h"
#include "kit/make_kit.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame_loop.h"

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In a child: starts, presents a first frame, and prints the time since `started` and the peak
// resident memory.
int Child(const std::string& mode, double started) {
    UseHeadlessDrivers();
    double firstFrame = 0;
    double gamepadMs = 0;
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    if (mode == "bare") {
        if (kit->Start() != 0) return 1;
        kit->SetPacing(false);
        kit->Clear();
        kit->Present();
        firstFrame = NowMs();
        // The gamepads' start, timed on its own: the kit does it after the first frames.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        gamepadMs = NowMs() - firstFrame;
        kit->Shutdown();
    } else {
        bench::CContentDir content;
        kit->SetPacing(false);
        CGameRunner runner(*kit);
        if (runner.Start() != 0 || !runner.Step()) return 1;  // the first step presents the first frame
        firstFrame = NowMs();
        runner.Finish();
    }
    std::printf("%.3f %ld %.3f\n", firstFrame - started, PeakKilobytes(), gamepadMs);
    return 0;
}

struct CStart {
    double ms = 0;
    long kilobytes = 0;
    double gamepadMs = 0;  // bare starts only
};

bool Measure(const char* self, const char* mode, CStart& start) {
    char command[4096];
    std::snprintf(command, sizeof command, "%s --child %s %.3f", self, mode, NowMs());
    FILE* child = popen(command, "r");
    if (!child) return false;
    const int read = std::fscanf(child, "%lf %ld %lf", &start.ms, &start.kilobytes, &start.gamepadMs);
    return pclose(child) == 0 && read == 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], std::atof(argv[3]));
    // The two kinds of start take turns, and the ratio is the median of each turn's own: a
    // machine that slows down or speeds up during the run weighs on both sides of it alike.
    constexpr int kTurns = 11;
    const char* modes[2] = {"game", "bare"};
    std::vector<double> times[2];
    std::vector<double> ratios;
    std::vector<double> gamepadTimes;
    long peakKilobytes[2] = {};
    for (int i = 0; i < kTurns; ++i) {
        CStart start[2];
        for (int m = 0; m < 2; ++m) {
            if (!Measure(argv[0], modes[m], start[m])) {
                std::fprintf(stderr, "startup_bench: the %s start failed\n", modes[m]);
                return 1;
            }
            times[m].push_back(start[m].ms);
            peakKilobytes[m] = std::max(peakKilobytes[m], start[m].kilobytes);
        }
        gamepadTimes.push_back(start[1].gamepadMs);
        ratios.push_back(start[0].ms / start[1].ms);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("startup_game_first_frame: %.1f ms\n", median(times[0]));
    std::printf("startup_bare_first_frame: %.1f ms\n", median(times[1]));
    std::printf("startup_ratio: %.2f x\n", median(ratios));
    std::printf("startup_gamepad_subsystem: %.1f ms\n", median(gamepadTimes));
    std::printf("startup_game_peak_rss: %.1f MB\n", static_cast<double>(peakKilobytes[0]) / 1024.0);
    std::printf("startup_bare_peak_rss: %.1f MB\n", static_cast<double>(peakKilobytes[1]) / 1024.0);
    std::printf("startup_extra_rss: %.1f MB\n", static_cast<double>(peakKilobytes[0] - peakKilobytes[1]) / 1024.0);
    return 0;
}
