// The present policy: measures the refresh period from the refresh times, locks game frames to
// refreshes on a steady display close to the game's rate, and otherwise runs them on a schedule
// at the game's rate against a smoothed refresh clock.
#include "kit/present_policy.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::size_t kWindow = 120;       // refresh intervals measured: two seconds at 60 Hz
constexpr std::size_t kMinMeasured = 30;   // fewer, and the declared rate decides
constexpr double kLockTolerance = 0.005;   // a display this close to the game's rate is locked
constexpr double kSteadySpread = 0.08;     // a steady display's mean interval deviation, of its period
constexpr double kMostOutliers = 0.2;      // a steady display's share of missed or odd intervals
constexpr double kLongestInterval = 0.25;  // a longer gap is a stall, not a refresh
constexpr double kSteer = 0.05;            // how fast the smoothed clock follows the measured one
constexpr double kFasterThanGame = 0.95;   // a display this much faster shows each frame at least once
}  // namespace

CPresentPolicy::CPresentPolicy(double framesPerSecond) : gamePeriod(1.0 / framesPerSecond) {
    intervals.reserve(kWindow);
    sorted.reserve(kWindow);
}

bool CPresentPolicy::CloseToGameRate(double refreshPeriod) const {
    return refreshPeriod > 0.0 && std::fabs(refreshPeriod - gamePeriod) <= kLockTolerance * gamePeriod;
}

void CPresentPolicy::DeclareRefreshRate(double hz) {
    declaredPeriod = hz > 0.0 ? 1.0 / hz : 0.0;
    if (intervals.size() < kMinMeasured) {
        period = declaredPeriod;
        steady = period > 0.0;
        locked = CloseToGameRate(period);
    }
}

void CPresentPolicy::Reset() {
    started = false;
    intervals.clear();
    nextInterval = 0;
    period = declaredPeriod;
    steady = period > 0.0;
    locked = CloseToGameRate(period);
}

void CPresentPolicy::Measure(double interval) {
    if (interval <= 0.0 || interval > kLongestInterval) return;
    if (intervals.size() < kWindow) {
        intervals.push_back(interval);
    } else {
        intervals[nextInterval] = interval;
        nextInterval = (nextInterval + 1) % kWindow;
    }
    if (intervals.size() < kMinMeasured) return;

    // The median finds the usual interval; the mean of the intervals near it is the period (a
    // missed refresh, twice as long, stays out of it).
    sorted.assign(intervals.begin(), intervals.end());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    double sum = 0.0;
    std::size_t inliers = 0;
    for (double d : intervals)
        if (d >= 0.75 * median && d <= 1.25 * median) {
            sum += d;
            ++inliers;
        }
    const double mean = sum / static_cast<double>(inliers);  // the median itself is an inlier
    double deviation = 0.0;
    for (double d : intervals)
        if (d >= 0.75 * median && d <= 1.25 * median) deviation += std::fabs(d - mean);
    const double spread = deviation / static_cast<double>(inliers) / mean;
    const double outliers = static_cast<double>(intervals.size() - inliers) / static_cast<double>(intervals.size());
    period = mean;
    steady = spread <= kSteadySpread && outliers <= kMostOutliers;
    locked = steady && CloseToGameRate(period);
}

int CPresentPolicy::SmoothedSteps(double now) {
    if (!steady || period <= 0.0) {
        grid = now;
        return 1;
    }
    // Whole refreshes since the previous one (more than one when refreshes were missed).
    const int steps = std::max(1, static_cast<int>(std::lround((now - grid) / period)));
    grid += steps * period;
    grid += kSteer * (now - grid);
    if (std::fabs(now - grid) > 0.5 * period) grid = now;  // lost track: start from the measurement
    return steps;
}

int CPresentPolicy::FramesDue(double now) {
    // Game frames fall due half a refresh away from the refreshes, so that measuring noise does
    // not move a frame from one refresh to the next.
    const double phase = 0.5 * period;
    if (!started) {
        started = true;
        lastRefresh = grid = now;
        nextFrame = now + gamePeriod - phase;
        return 1;
    }
    const double interval = now - lastRefresh;
    if (interval <= 0.0) return 0;
    lastRefresh = now;
    Measure(interval);
    const int steps = SmoothedSteps(now);
    if (locked) {
        nextFrame = grid + gamePeriod - phase;  // ready for a change to the schedule
        return std::min(steps, kMaxFramesDue);
    }
    if (grid < nextFrame) return 0;
    int due = static_cast<int>((grid - nextFrame) / gamePeriod) + 1;
    if (due > kMaxFramesDue) {
        // Far behind (the program or the display stalled): start the schedule again from now
        // rather than rushing the missed frames.
        nextFrame = grid + gamePeriod - phase;
        return 1;
    }
    // On a display faster than the game, every frame gets a refresh of its own: a frame that
    // falls due a little early waits for the next refresh instead of hiding the one before it.
    if (steady && period < kFasterThanGame * gamePeriod && steps == 1) due = 1;
    nextFrame += due * gamePeriod;
    return due;
}
