// The display simulation: true refresh times, the times the program sees, the frames the policy
// runs at each, and the frame each refresh shows (the last one run before it).
#include "bench/present_simulation.h"

#include <algorithm>
#include <vector>

#include "kit/random.h"

const CSimulatedDisplay kSimulatedDisplays[] = {
    {"59.94hz", 60000.0 / 1001.0, 60, 0.0, 0.0008, 0.0},
    {"60hz", 60.0, 60, 0.0, 0.0008, 0.0},
    {"75hz", 75.0, 75, 0.0, 0.0008, 0.0},
    {"120hz", 120.0, 120, 0.0, 0.0008, 0.0},
    {"144hz", 144.0, 144, 0.0, 0.0008, 0.0},
    {"165hz", 165.0, 165, 0.0, 0.0008, 0.0},
    {"240hz", 240.0, 240, 0.0, 0.0008, 0.0},
    {"jittery_60hz", 60.0, 60, 0.02, 0.003, 0.01},
    {"variable_48_144hz", 96.0, 0, 0.5, 0.0008, 0.0},
};
const int kSimulatedDisplayCount = static_cast<int>(sizeof kSimulatedDisplays / sizeof kSimulatedDisplays[0]);

namespace {
// A uniform number in [0, 1) from the generator.
double Uniform(CRandom& random) { return random.Next() / 4294967296.0; }
}  // namespace

CPacingFigures SimulatePacing(const CSimulatedDisplay& display, double seconds, std::uint64_t seed) {
    CRandom random(seed);
    CPresentPolicy policy;
    policy.DeclareRefreshRate(display.declaredHz);
    const double period = 1.0 / display.hz;
    std::vector<int> timesShown;  // by game frame
    long latest = -1;             // the last game frame run, shown at the next refresh
    long shownLast = -1;
    double newFrameAt = 0.0;
    CPacingFigures figures;
    double t = 0.0;
    while (t < seconds) {
        t += period * (1.0 + display.periodJitter * (2.0 * Uniform(random) - 1.0));
        ++figures.refreshes;
        // This refresh shows what was run before it.
        if (latest >= 0) {
            ++timesShown[static_cast<std::size_t>(latest)];
            if (latest != shownLast) {
                if (shownLast >= 0) figures.worstGapMs = std::max(figures.worstGapMs, 1000.0 * (t - newFrameAt));
                shownLast = latest;
                newFrameAt = t;
            }
        }
        // A refresh the program missed passes without it asking.
        if (display.missedShare > 0.0 && Uniform(random) < display.missedShare) continue;
        const int due = policy.FramesDue(t + display.wakeDelay * Uniform(random));
        for (int i = 0; i < due; ++i) timesShown.push_back(0);
        latest += due;
    }
    figures.seconds = t;
    figures.gameFrames = latest + 1;
    figures.gameFramesPerSecond = static_cast<double>(figures.gameFrames) / t;
    // The last frame run has had no refresh yet; it counts as neither.
    for (long f = 0; f < latest; ++f) {
        const int shown = timesShown[static_cast<std::size_t>(f)];
        figures.framesShownTwice += shown >= 2;
        figures.framesNeverShown += shown == 0;
    }
    figures.lockedAtEnd = policy.Locked();
    return figures;
}
