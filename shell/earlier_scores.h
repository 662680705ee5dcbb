// Scores an earlier version kept in another place (on Windows, score.dat beside the program when
// the game was started from its own folder), merged into the player's one table.
#pragma once

#include <string>

// Merges the table in earlier into the one in scoreFile and removes earlier: every score of both
// tables, each as many times as the table holding it more often has it (so that a score in both,
// or a built-in one, is not doubled, and merging again changes nothing), the best kHighScores
// kept. A missing scoreFile counts as the built-in table. Nothing is changed while the lock on
// scoreFile cannot be had within waitMs, or while either file cannot be read or scoreFile cannot
// be written: earlier then stays for the next start. Returns "" when there was nothing to merge
// or it was merged, else why it was not, for the player.
std::string MergeEarlierScores(const std::string& earlier, const std::string& scoreFile, int waitMs = 3000);
