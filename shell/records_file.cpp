// The records file: read, and added to under the score files' kind of lock with an atomic
// replacement.
#include "shell/records_file.h"

#include <cstring>

#include "kit/atomic_file.h"
#include "kit/file_lock.h"
#include "kit/small_file.h"

// Keeps the records in memory and in a file in step. Read loads the file once; Add counts a game
// in memory, then rereads the file under the lock, adds the pending games and replaces it. Games
// leave pending only after a successful write, so a failed one is retried by the next Add.
CRecordsFile::CRecordsFile(std::string path, std::int32_t lockWaitMs) : path(std::move(path)), lockWaitMs(lockWaitMs) {}

std::string CRecordsFile::ReadDisk(CRecords& disk) const {
    disk = CRecords();
    // The limit is one byte over, so a file too large can be told from one of exactly 4096 bytes.
    const CSmallFile file = ReadSmallFile(path, kMaxRecordsBytes + 1);
    switch (file.state) {
        case CSmallFile::State::Missing: return "";
        case CSmallFile::State::NotRegular: return "it is not a regular file";
        case CSmallFile::State::Failed: return std::string("it cannot be read (") + std::strerror(file.error) + ")";
        case CSmallFile::State::Read: break;
    }
    if (file.bytes.size() > kMaxRecordsBytes) return "it is larger than the records can be";
    if (file.bytes.find('\0') != std::string::npos) return "it is not a records file";
    return ParseRecords(file.bytes, disk);
}

std::string CRecordsFile::Read() {
    if (path.empty()) return "";
    CRecords disk;
    const std::string why = ReadDisk(disk);
    records = why.empty() ? disk : CRecords();
    return why;
}

std::string CRecordsFile::Add(const CRecordsGame& game) {
    records = AddGame(records, game);
    pending.push_back(game);
    if (path.empty()) return "there is no place for them";
    // Held until Add returns, so no other run's addition falls between the reading and the
    // replacement.
    CFileLock lock(path + ".lock", FolderOf(path), lockWaitMs);
    if (!lock.Held()) return "the records file " + lock.Why();
    CRecords sum;
    const std::string refused = ReadDisk(sum);
    if (!refused.empty()) return refused + "; it is left as it is";
    // Added to the file's records, not to those in memory, which already count the pending games.
    // With 7 games on disk and 3 pending, the sum is 10.
    for (const CRecordsGame& each : pending) sum = AddGame(sum, each);
    const std::string text = FormatRecords(sum);
    int error = 0;
    if (!ReplaceFileAtomically(path, text.data(), text.size(), SystemFileOps(), &error))
        return std::string("it cannot be written (") + std::strerror(error) + ")";
    records = sum;  // with the games other runs added meanwhile
    pending.clear();
    return "";
}

std::string RecordsFilePath(const std::string& scoreFile) {
    if (scoreFile.empty()) return "";
    // The slash is kept: "saves/score.dat" gives "saves/records.txt".
    const std::size_t slash = scoreFile.find_last_of("/\\");
    return slash == std::string::npos ? "records.txt" : scoreFile.substr(0, slash + 1) + "records.txt";
}
