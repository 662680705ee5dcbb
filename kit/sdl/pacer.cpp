// The deadline pacer behind Present.
#include "kit/sdl/pacer.h"

#include <thread>

namespace {
// Sleeping ends up to this long after its target on a loaded machine; spin the rest.
constexpr auto kSpinMargin = std::chrono::microseconds(600);
}  // namespace

CFramePacer::CFramePacer(double framesPerSecond)
    : period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {}

void CFramePacer::Wait() {
    Clock::time_point now = Clock::now();
    if (!started) {
        started = true;
        deadline = now;  // the first frame goes out at once
    }
    if (now > deadline) {
        // Late (a slow frame or a stall): start the schedule again from now.
        deadline = now;
    } else {
        if (deadline - now > kSpinMargin) std::this_thread::sleep_for(deadline - now - kSpinMargin);
        while (Clock::now() < deadline) std::this_thread::yield();
    }
    deadline += period;
}
