// The records file, "records.txt" beside the score file: read at start, and added to at each
// game's end under a lock after reading it again, so two games running at once both count. A
// file that cannot be read or understood (damaged, of a later version) is never replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/records.h"

class CRecordsFile {
public:
    // path: the records file ("" keeps the records in memory only); lockWaitMs: how long an
    // addition waits for another game's lock.
    explicit CRecordsFile(std::string path, std::int32_t lockWaitMs = 3000);

    // Reads the file into Records(). Returns "" (a missing file holds no records yet), or why it
    // is refused ("line 3: ...", "it was written by a later version ..."); the records in memory
    // then start empty and the file is left as it is.
    std::string Read();
    // Adds a game: under the lock, reads the file again, adds the game (with any earlier games
    // of this run that could not be written) and replaces the file whole. Returns "" or why the
    // file was not written (no place, the lock held elsewhere, a file refused, a failed write):
    // the game then counts in memory, and is written with the next game that can be.
    std::string Add(const CRecordsGame& game);
    // The records as this run knows them: the file's at the last read or addition, with what
    // this run added when it could not write them.
    const CRecords& Records() const { return records; }
    const std::string& Path() const { return path; }

private:
    // Reads the file at path: "" with disk filled (empty when missing), or why it is refused.
    std::string ReadDisk(CRecords& disk) const;

    std::string path;
    std::int32_t lockWaitMs;
    CRecords records;
    std::vector<CRecordsGame> pending;  // this run's games not yet in the file
};

// The records file beside a score file ("score.dat": "records.txt" in the working directory;
// "": none).
std::string RecordsFilePath(const std::string& scoreFile);
