// Start-up benchmark: time from process start to the first presented frame and peak resident
// memory, for the game and for a bare kit that presents one empty frame, measured in the same
// run (median of five starts each), and the time SDL's game controller subsystem takes to start
// (the kit starts it after the first frames). Each start is a child process: this program run
// again.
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
    bench::UseHeadlessVideo();
    double firstFrame = 0;
    double gamepadMs = 0;
    std::unique_ptr<CKit> kit = MakeSdlKit();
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
        // The observer of frame 2 runs once frame 1 has been presented.
        if (RunGame(*kit, [&](const CGameMain&, int frame) {
                if (frame < 2) return;
                firstFrame = NowMs();
                kit->Close();
            }) != 0)
            return 1;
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
    constexpr int kStarts = 5;
    double medianMs[2] = {};
    std::vector<double> gamepadTimes;
    long peakKilobytes[2] = {};
    const char* modes[2] = {"game", "bare"};
    for (int m = 0; m < 2; ++m) {
        std::vector<double> times;
        for (int i = 0; i < kStarts; ++i) {
            CStart start;
            if (!Measure(argv[0], modes[m], start)) {
                std::fprintf(stderr, "startup_bench: the %s start failed\n", modes[m]);
                return 1;
            }
            times.push_back(start.ms);
            if (m == 1) gamepadTimes.push_back(start.gamepadMs);
            peakKilobytes[m] = std::max(peakKilobytes[m], start.kilobytes);
        }
        std::sort(times.begin(), times.end());
        medianMs[m] = times[times.size() / 2];
    }
    std::printf("startup_game_first_frame: %.1f ms\n", medianMs[0]);
    std::printf("startup_bare_first_frame: %.1f ms\n", medianMs[1]);
    std::printf("startup_ratio: %.2f x\n", medianMs[0] / medianMs[1]);
    std::sort(gamepadTimes.begin(), gamepadTimes.end());
    std::printf("startup_gamepad_subsystem: %.1f ms\n", gamepadTimes[gamepadTimes.size() / 2]);
    std::printf("startup_game_peak_rss: %.1f MB\n", static_cast<double>(peakKilobytes[0]) / 1024.0);
    std::printf("startup_bare_peak_rss: %.1f MB\n", static_cast<double>(peakKilobytes[1]) / 1024.0);
    std::printf("startup_extra_rss: %.1f MB\n", static_cast<double>(peakKilobytes[0] - peakKilobytes[1]) / 1024.0);
    return 0;
}
