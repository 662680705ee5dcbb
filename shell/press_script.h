// Presses of the left button scripted by frame: the replay tool's --press list, and the browser
// page's scripted games (for its tests and benchmarks).
#pragma once

#include <set>
#include <string>
#include <vector>

class CPressScript {
public:
    // Reads frame numbers from 1 to 100000000, comma-separated ("2,4,30"; empty items are
    // skipped). Returns false, keeping what it held, for anything else.
    bool Parse(const std::string& list);
    // The mouse buttons of a frame (from 1): kMouseLeft in a scripted frame, else none.
    int ButtonsAt(int frame) const;
    bool Empty() const { return frames.empty(); }
    // The last scripted frame, 0 when there is none.
    int LastFrame() const { return frames.empty() ? 0 : *frames.rbegin(); }
    // The scripted frames, rising.
    std::vector<int> Frames() const { return std::vector<int>(frames.begin(), frames.end()); }

private:
    std::set<int> frames;
};
