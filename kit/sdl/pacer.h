// Frame pacing on the steady clock: holds a fixed frame rate whatever the display's refresh.
#pragma once

#include <chrono>

class CFramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit CFramePacer(double framesPerSecond = 60.0);
    // Blocks until the current frame's slot ends, then opens the next slot. Sleeps until shortly
    // before the deadline and spins the rest, for sub-millisecond accuracy at little CPU cost.
    // A frame that is already late re-bases the deadline instead of rushing catch-up frames.
    void Wait();
    // Forgets the schedule: the next Wait starts a new one.
    void Reset() { started = false; }

private:
    Clock::duration period;
    Clock::time_point deadline;
    bool started = false;
};
