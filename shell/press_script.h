// Presses of the left button scripted by frame: the replay tool's --press list, and the browser
// page's scripted games (for its tests and benchmarks).
#pragma once

#include <string>
#include <vector>

class CPressScript {
public:
    // Reads frame numbers as a replay file's press line has them: rising, from 1 to
    // kMaxReplayFrames, comma-separated ("2,4,30"). Returns false, keeping what it held, for
    // anything else.
    bool Parse(const std::string& list);
    // The mouse buttons of a frame (from 1): kMouseLeft in a scripted frame, else none.
    int ButtonsAt(int frame) const;
    bool Empty() const { return frames.empty(); }
    // The last scripted frame, 0 when there is none.
    int LastFrame() const { return frames.empty() ? 0 : *frames.rbegin(); }
    // The scripted frames, rising.
    const std::vector<int>& Frames() const { return frames; }

private:
    std::vector<int> frames;
};
