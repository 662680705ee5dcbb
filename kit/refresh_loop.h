// The game's frames driven from a display's refreshes, for a platform that calls the program once
// per refresh and must not be blocked (the browser's animation frames): at each refresh the
// present policy says how many game frames are due, and that many run. SDL-free.
#pragma once

#include <functional>

#include "kit/present_policy.h"

class CRefreshLoop {
public:
    // Runs the game frames due before the refresh at now (seconds on a steady clock): step runs
    // 0, 1 or up to CPresentPolicy::kMaxFramesDue times, and answers false once the game has
    // ended. Returns false from then on, running no more steps.
    bool Refresh(double now, const std::function<bool()>& step);
    // Starts the schedule afresh at the next refresh, which runs one frame: for when no frames
    // were run for a while on purpose (the game waited for the player to start it).
    void Restart() { policy.Reset(); }
    // Game frames run so far.
    long FramesRun() const { return framesRun; }
    bool Ended() const { return ended; }

private:
    CPresentPolicy policy;
    long framesRun = 0;
    bool ended = false;
};
