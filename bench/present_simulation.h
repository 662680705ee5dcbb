// Simulated displays for the present policy's tests and benchmark: refreshes at a display's
// rate with measuring noise, the policy asked at each one, and what the player would see.
#pragma once

#include <cstdint>

#include "kit/present_policy.h"

struct CSimulatedDisplay {
    const char* name;
    double hz;            // the true mean refresh rate
    double declaredHz;    // what the display mode says (whole Hz, as SDL gives it); 0 = nothing
    double periodJitter;  // each true interval varies by up to this fraction of the period
    double wakeDelay;     // the program sees each refresh up to this many seconds late
    double missedShare;   // the share of refreshes the program misses (it was busy)
};

struct CPacingFigures {
    double seconds = 0.0;  // simulated time
    long refreshes = 0;
    long gameFrames = 0;
    double gameFramesPerSecond = 0.0;
    long framesShownTwice = 0;  // game frames on screen for two refreshes or more
    long framesNeverShown = 0;  // game frames replaced before any refresh showed them
    double worstGapMs = 0.0;    // the longest time between two refreshes showing new frames
    bool lockedAtEnd = false;   // whether the policy was locking frames to refreshes
};

// The displays the policy is checked against: 59.94, 60, 75, 120, 144, 165 and 240 Hz, a jittery
// 60 Hz one that misses refreshes, and a variable-rate one.
extern const CSimulatedDisplay kSimulatedDisplays[];
extern const int kSimulatedDisplayCount;

// Runs a policy for a game at 60 frames a second on a display for the given simulated seconds;
// the noise comes from a seeded generator, so a seed gives the same figures every time.
CPacingFigures SimulatePacing(const CSimulatedDisplay& display, double seconds, std::uint64_t seed);
