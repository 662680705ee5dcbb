// The runs waiting for the score board: each finished game to send is first kept as a file of
// the data folder's board queue, so that a game the board did not take (no network, the server
// down or busy) is sent again at the next start, and one the board answered is removed.
#pragma once

#include <string>
#include <vector>

struct CQueuedRun {
    std::string path;    // its file in the queue
    std::string name;    // the player's name on the board
    std::string replay;  // the replay's text, as sent
    int tries = 0;       // sends that failed so far
};

// Times a run is sent before it is dropped (at most one try a start, and one when it is made).
constexpr int kMostBoardTries = 5;

// The largest queue file read: a replay (64 KiB on the board) and its lines.
constexpr std::size_t kMostQueuedBytes = 80 * 1024;

// Writes a run into folder (made when missing) as "run-<hash of its replay>.txt", so that one
// game is queued once. Returns "" and sets run.path, or why it could not be written.
std::string QueueRun(const std::string& folder, CQueuedRun& run);
// The runs of folder, oldest name first; files that are not runs are skipped (and named in
// problems, with why).
std::vector<CQueuedRun> QueuedRuns(const std::string& folder, std::vector<std::string>& problems);
// Writes run's count of tries back to its file. Returns "" or why not.
std::string RewriteRun(const CQueuedRun& run);
// Removes a run's file; true when it is gone.
bool RemoveRun(const CQueuedRun& run);
