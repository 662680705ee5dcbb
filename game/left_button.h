// The left button's held-frame counter, which the scene reads to see a click.
#pragma once

#include <cstdint>

// Consecutive frames, up to and including this one, in which the left mouse button has been
// held; 0 while it is up. 1 is a click. The shell writes it: the frame step (shell/frame_loop.cpp)
// each frame, the pause (shell/pause.cpp) while the scene waits. One a thread, as the scene's
// other file-scope variables.
extern thread_local std::int32_t leftButtonFrames;
