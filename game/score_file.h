// The high-score file beyond the scene: merging a copy of it that another copy of the game
// stored meanwhile (the browser's tabs share one storage), as entering a score under the lock does.
#pragma once

#include <string>

// The table stored with the scores that local gained since base entered into it, each as the
// game enters a won score (equal scores keep their order; the best kHighScores stay). Each copy
// is read as the game reads the file: the built-in table with the copy's first 20 bytes over it,
// so an empty base is a table just made. An empty stored gives local as it is. Returns the 20
// bytes of the merged file.
std::string MergeScoreRecords(const std::string& stored, const std::string& base, const std::string& local);
