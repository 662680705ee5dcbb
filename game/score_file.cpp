// The high-score file "score.dat": five little-endian 32-bit scores, best first, 20 bytes. It is
// looked at without ever blocking, replaced only while it is a regular file that can be read and
// written, and entered into under a lock, so two games finishing at once both keep their score.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/atomic_file.h"
#include "game/game_main.h"
#include "kit/kit.h"

namespace {
constexpr std::int32_t kDefaultHighScores[kHighScores] = {50000, 40000, 20000, 5000, 1000};
constexpr std::size_t kRecordBytes = 4 * kHighScores;

void Encode(const std::int32_t scores[kHighScores], unsigned char record[kRecordBytes]) {
    for (int i = 0; i < kHighScores; ++i) {
        const auto v = static_cast<std::uint32_t>(scores[i]);
        for (int b = 0; b < 4; ++b) record[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
    }
}

void Decode(const unsigned char record[kRecordBytes], std::int32_t scores[kHighScores]) {
    for (int i = 0; i < kHighScores; ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(record[4 * i + b]) << (8 * b);
        scores[i] = static_cast<std::int32_t>(v);
    }
}

// What is on disk at the score file's path.
struct CDiskTable {
    enum class State { Missing, Readable, ReadOnly, Unreadable } state = State::Missing;
    unsigned char record[kRecordBytes];  // the defaults, with the file's first bytes over them
    std::string why;                     // only for ReadOnly and Unreadable: why it is never replaced
};

// Reads the file without ever blocking: it is opened non-blocking (a FIFO or a device answers
// at once) and not a byte is read unless it is a regular file.
CDiskTable ReadDisk(const std::string& path) {
    CDiskTable disk;
    Encode(kDefaultHighScores, disk.record);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return disk;
        disk.state = CDiskTable::State::Unreadable;
        disk.why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return disk;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        disk.state = CDiskTable::State::Unreadable;
        disk.why = "is not a regular file";
        return disk;
    }
    // A short file replaces only the leading scores; a long one gives its first 20 bytes.
    unsigned char bytes[kRecordBytes];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) {
                disk.state = CDiskTable::State::Unreadable;
                disk.why = std::string("cannot be read (") + std::strerror(errno) + ")";
            }
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (disk.state == CDiskTable::State::Unreadable) return disk;
    std::memcpy(disk.record, bytes, got);
    // A file the player made read-only (no write bit for anyone) is theirs to keep as it is,
    // whoever runs the game.
    const bool writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
    disk.state = writable ? CDiskTable::State::Readable : CDiskTable::State::ReadOnly;
    if (!writable) disk.why = "is read-only";
    return disk;
}

// An advisory lock on "<score file>.lock", held while the table is re-read, entered into and
// written. Without a lock file (a folder that cannot be written) it holds nothing.
class CScoreLock {
public:
    // An empty path locks nothing (a table kept in memory only).
    explicit CScoreLock(const std::string& scoreFile)
        : fd(scoreFile.empty() ? -1
                               : ::open((scoreFile + ".lock").c_str(),
                                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644)) {
        if (fd >= 0)
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CScoreLock() {
        if (fd >= 0) ::close(fd);  // closing releases the lock
    }
    CScoreLock(const CScoreLock&) = delete;
    CScoreLock& operator=(const CScoreLock&) = delete;

private:
    int fd;
};
}  // namespace

void CGameMain::TellScoresNotSaved(const std::string& why) {
    if (scoresNotSavedTold) return;
    scoresNotSavedTold = true;
    std::fprintf(stderr, "tornelle: %s %s; this run's scores are kept in memory and not saved\n", scoreFile.c_str(),
                 why.c_str());
}

bool CGameMain::ReadScoreFile() {
    if (scoreFile.empty()) {
        // No score file: the built-in table, kept in memory for the run.
        highScores.insert(highScores.end(), kDefaultHighScores, kDefaultHighScores + kHighScores);
        return true;
    }
    CDiskTable disk = ReadDisk(scoreFile);
    if (disk.state == CDiskTable::State::Missing) {
        // Made under the lock, and only if no other game made it meanwhile (with a score in it).
        CScoreLock lock(scoreFile);
        disk = ReadDisk(scoreFile);
        if (disk.state == CDiskTable::State::Missing) {
            if (!ReplaceFileAtomically(scoreFile, disk.record, kRecordBytes)) return false;
            Kit().FilesWritten();
        }
    }
    // A file that exists but cannot be read is left alone; the built-in table (which ReadDisk
    // leaves in the record) serves this run.
    if (disk.state == CDiskTable::State::Unreadable || disk.state == CDiskTable::State::ReadOnly)
        TellScoresNotSaved(disk.why);
    std::int32_t scores[kHighScores];
    Decode(disk.record, scores);
    highScores.insert(highScores.end(), scores, scores + kHighScores);
    return true;
}

void CGameMain::WriteScoreFile() {
    if (!scoreFile.empty()) WriteScores(ReadDisk(scoreFile).why);
}

void CGameMain::WriteScores(const std::string& leaveAloneBecause) {
    if (!leaveAloneBecause.empty()) {
        TellScoresNotSaved(leaveAloneBecause);
        return;
    }
    std::int32_t scores[kHighScores] = {};
    for (int i = 0; i < kHighScores && i < static_cast<int>(highScores.size()); ++i)
        scores[i] = highScores[static_cast<std::size_t>(i)];
    unsigned char record[kRecordBytes];
    Encode(scores, record);
    if (ReplaceFileAtomically(scoreFile, record, sizeof record)) Kit().FilesWritten();
}

void CGameMain::EnterScore() {
    const bool onDisk = !scoreFile.empty();
    CScoreLock lock(onDisk ? scoreFile : std::string());
    // Another game may have entered a score since this one loaded the table: enter into the
    // table as it is on disk now.
    const CDiskTable disk = onDisk ? ReadDisk(scoreFile) : CDiskTable();
    if (disk.state == CDiskTable::State::Readable || disk.state == CDiskTable::State::ReadOnly) {
        std::int32_t scores[kHighScores];
        Decode(disk.record, scores);
        highScores.assign(scores, scores + kHighScores);
    }
    highScores.push_back(score);
    // Bubble sort, highest first; equal scores keep their order, so a new score never passes
    // an equal old one.
    const std::size_t n = highScores.size();
    for (std::size_t pass = 0; pass < n; ++pass)
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (highScores[i] < highScores[i + 1]) std::swap(highScores[i], highScores[i + 1]);
    highScores.resize(static_cast<std::size_t>(kHighScores), 0);
    if (onDisk) WriteScores(disk.why);  // the file as it was just read, under the same lock
}
