// The left button's latch: a press that goes down and up again between two reads of the buttons
// is still reported once, so a quick tap is never lost between frames.
#pragma once

class CPressLatch {
public:
    // The button (any of the sources that act as the left button) went down.
    void Down() {
        if (reported && released)
            repressed = true;  // a new press after the one the last read reported
        else
            pressed = true;
    }
    // The button went up.
    void Up() { released = true; }
    // Whether to report the button as down in this read, given whether it is held now. A press
    // is reported even when it is already up again; a press that follows a reported one without
    // a read between them is held back one read, so the reader sees the release in between.
    bool Read(bool held) {
        bool report = false;
        if (reported && released) {
            pressed = repressed;
        } else {
            report = held || pressed;
            pressed = false;
        }
        repressed = false;
        released = false;
        reported = report;
        return report;
    }
    // Forgets every press (the window lost the focus, or input goes to something else).
    void Reset() { *this = CPressLatch(); }

private:
    bool pressed = false;    // went down since the last read
    bool released = false;   // went up since the last read
    bool repressed = false;  // went down again after a release that the last read has not shown
    bool reported = false;   // what the last read answered
};
