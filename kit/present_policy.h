// When to run game frames on a display that shows a picture at every refresh (vsync): one game
// frame per refresh on a display close enough to the game's rate, else game frames on the
// clock at the game's rate. SDL-free, so that the browser build asks it once per refresh too.
#pragma once

#include <vector>

class CPresentPolicy {
public:
    explicit CPresentPolicy(double framesPerSecond = 60.0);

    // The refresh rate the display declares, in Hz (0 when unknown or variable). It decides
    // until enough refreshes have been measured.
    void DeclareRefreshRate(double hz);
    // How many game frames (0, 1, 2 ...) are due before the refresh at time now (seconds on a
    // steady clock) is shown. Called once per refresh; the last frame run is the one shown.
    int FramesDue(double now);
    // Forgets the measured refreshes and the schedule (the window moved to another display, or
    // the game was paused); the next FramesDue starts again with one frame.
    void Reset();

    // Whether game frames go one to one with refreshes (a steady display within 0.5 % of the
    // game's rate).
    bool Locked() const { return locked; }
    // The refresh period in seconds: measured, or declared while too few refreshes were
    // measured; 0 when unknown.
    double RefreshPeriod() const { return period; }

    // The most frames a refresh is given; further behind (a stall), the schedule starts again.
    static constexpr int kMaxFramesDue = 4;

private:
    bool CloseToGameRate(double refreshPeriod) const;
    // Adds a measured refresh interval and updates the period, steadiness and lock.
    void Measure(double interval);
    // Moves the smoothed refresh clock (grid) to the refresh at now: the measured times with
    // their noise mostly taken out. Returns the whole refreshes since the previous one.
    int SmoothedSteps(double now);

    double gamePeriod;
    double declaredPeriod = 0.0;
    double period = 0.0;  // the refresh period in use, seconds; 0 = unknown
    bool steady = false;  // the refreshes come at a steady period
    bool locked = false;
    bool started = false;
    double lastRefresh = 0.0;       // the time of the previous refresh, as measured
    double grid = 0.0;              // the smoothed time of the previous refresh
    double nextFrame = 0.0;         // when the next game frame falls due, on the smoothed clock
    std::vector<double> intervals;  // the latest refresh intervals, oldest overwritten first
    std::size_t nextInterval = 0;
    std::vector<double> sorted;  // scratch space for the median
};
