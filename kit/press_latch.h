// The left button's latch: a press that goes down and up again between two reads of the buttons
// is still reported, so a quick tap is never lost between frames.
#pragma once

class CPressLatch {
public:
    // The button (any of the sources that act as the left button) went down.
    void Down() {
        if (pending < kMostPending) ++pending;
    }
    // Whether to report the button as down in this read, given whether it is held now. A press
    // is reported in one read even when it is already up again. Presses that came after the one
    // the last read reported wait one read each, reported up, so that the reader sees every press
    // begin; without presses waiting, the answer is whether the button is held.
    bool Read(bool held) {
        bool report = held;
        if (pending > 0) {
            report = !reported;
            if (report) --pending;
        }
        reported = report;
        return report;
    }
    // Forgets every press (the window lost the focus, or input goes to something else).
    void Reset() { *this = CPressLatch(); }

private:
    // More presses between reads than this are taken as this many.
    static constexpr int kMostPending = 3;
    int pending = 0;        // presses not reported yet
    bool reported = false;  // what the last read answered
};
