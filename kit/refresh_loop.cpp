// One refresh of the refresh loop: the policy's count of frames due, each run in turn.
#include "kit/refresh_loop.h"

bool CRefreshLoop::Refresh(double now, const std::function<bool()>& step) {
    if (ended) return false;
    const int due = policy.FramesDue(now);
    for (int i = 0; i < due; ++i) {
        if (!step()) {
            ended = true;
            return false;
        }
        ++framesRun;
    }
    return true;
}
