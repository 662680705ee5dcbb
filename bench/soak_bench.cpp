// Soak benchmark: a million frames of play through the recording kit with a press every 20 to
// 40 frames, printing the resident memory after 10 000 frames and at the end (no growth wanted).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"

namespace {
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1000000;
    bench::CContentDir content;

    CRecordingKit kit;
    kit.SeedRandom(2026);
    CRandom gaps(2026);
    int nextPress = 20;
    double earlyMegabytes = 0;
    const int result = RunGame(kit, [&](const CGameMain&, int frame) {
        // The kit logs every sound call for tests; that log is not the game's memory.
        kit.sounds.clear();
        if (frame == 10000) earlyMegabytes = ResidentMegabytes();
        kit.OverrideMouse(frame + 1 == nextPress ? kMouseLeft : 0);
        if (frame + 1 == nextPress) nextPress += 20 + gaps.UpTo(20);
        if (frame >= frames) kit.Close();
    });
    if (result != 0) return 1;
    std::printf("soak_frames: %d frames\n", frames);
    std::printf("soak_rss_after_10000_frames: %.2f MB\n", earlyMegabytes);
    std::printf("soak_rss_at_end: %.2f MB\n", ResidentMegabytes());
    std::printf("soak_rss_growth: %.2f MB\n", ResidentMegabytes() - earlyMegabytes);
    return 0;
}
