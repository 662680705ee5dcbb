// The press list: parsing and the buttons of each frame.
#include "shell/press_script.h"

#include <algorithm>

#include "kit/kit.h"
#include "kit/numbers.h"
#include "shell/replay_file.h"

bool CPressScript::Parse(const std::string& list) { return ParseFrameList(list, kMaxReplayFrames, frames); }

int CPressScript::ButtonsAt(int frame) const {
    return std::binary_search(frames.begin(), frames.end(), frame) ? kMouseLeft : 0;
}
