// The SDL kit's message box, shown so that SIGTERM or SIGINT still ends the program at once.
#pragma once

#include <string>

// Shows a box with one OK button and no owner window (UTF-8 caption and text) and returns once
// it is closed, or at once where no display exists or the program was already asked to quit
// (a signal SDL queued as a quit event). While it is up, SIGTERM or SIGINT ends the
// program with status 255 and takes the box's helper processes with it; SDL's own handlers would
// only queue a quit event that nothing reads while the box waits.
void ShowMessageBoxEndingOnSignals(const std::string& caption, const std::string& text);
