// Frame pacing benchmark: the present policy on simulated displays (five simulated minutes each:
// game frames a second, frames shown twice or never, the longest wait for a new frame), then
// the kit's own pacer for real: after a warm-up, 600 empty frames presented through the SDL kit
// (on the offscreen driver: no vsync), with the frame period's mean, spread and 99th-percentile
// deviation from 1/60 s, and the CPU used.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kit/make_kit.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "bench/present_simulation.h"

namespace {
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

void SimulatedDisplays() {
    constexpr double kSeconds = 300.0;
    for (int i = 0; i < kSimulatedDisplayCount; ++i) {
        const CSimulatedDisplay& display = kSimulatedDisplays[i];
        const CPacingFigures figures = SimulatePacing(display, kSeconds, 2026 + static_cast<std::uint64_t>(i));
        std::printf("pacing_sim_%s_game_fps: %.4f frames/s\n", display.name, figures.gameFramesPerSecond);
        std::printf("pacing_sim_%s_game_rate_error: %.4f %%\n", display.name,
                    100.0 * (figures.gameFramesPerSecond - 60.0) / 60.0);
        std::printf("pacing_sim_%s_shown_twice: %ld frames\n", display.name, figures.framesShownTwice);
        std::printf("pacing_sim_%s_never_shown: %ld frames\n", display.name, figures.framesNeverShown);
        std::printf("pacing_sim_%s_worst_gap: %.2f ms\n", display.name, figures.worstGapMs);
        std::printf("pacing_sim_%s_locked: %d\n", display.name, figures.lockedAtEnd ? 1 : 0);
    }
}

int main() {
    SimulatedDisplays();
    UseHeadlessDrivers();  // the kit's own pacer, without a display's vsync
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    if (kit->Start() != 0) return 1;
    kit->SetClearColour(128, 128, 128);
    constexpr int kFrames = 600;
    constexpr double kTarget = 1000.0 / 60.0;
    using Clock = std::chrono::steady_clock;

    // Warm up: the first presents set up the renderer and the window and are slow.
    for (int i = 0; i < 60; ++i) {
        kit->Clear();
        kit->Present();
    }
    std::vector<double> periods;
    Clock::time_point last = Clock::now();
    const double cpuStart = CpuSeconds();
    for (int i = 0; i < kFrames && kit->ProcessMessages() == 0; ++i) {
        kit->Clear();
        kit->Present();
        Clock::time_point now = Clock::now();
        periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double cpu = CpuSeconds() - cpuStart;
    kit->Shutdown();

    double sum = 0;
    for (double p : periods) sum += p;
    const double mean = sum / static_cast<double>(periods.size());
    double squares = 0;
    std::vector<double> deviations;
    for (double p : periods) {
        squares += (p - mean) * (p - mean);
        deviations.push_back(std::fabs(p - kTarget));
    }
    std::sort(deviations.begin(), deviations.end());
    const double p99 = deviations[static_cast<std::size_t>(0.99 * static_cast<double>(deviations.size() - 1))];
    std::printf("frame_period_mean: %.4f ms\n", mean);
    std::printf("frame_period_stddev: %.4f ms\n", std::sqrt(squares / static_cast<double>(periods.size())));
    std::printf("frame_period_p99_deviation: %.4f ms\n", p99);
    std::printf("pacing_cpu: %.1f %%\n", 100.0 * cpu / (sum / 1000.0));
    return 0;
}
