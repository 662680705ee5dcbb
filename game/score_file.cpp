// The high-score file "score.dat": five little-endian 32-bit scores, best first, 20 bytes. It is
// looked at without ever blocking, replaced only while it is a regular file that can be read and
// written, and entered into under a lock waited for a bounded time, so two games finishing at
// once both keep their score. When it cannot be written, the run keeps its scores in memory and
// says why once. Two copies of it merge as entering a score does (game/score_file.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "kit/atomic_file.h"
#include "kit/file_lock.h"
#include "kit/small_file.h"
#include "game/game_main.h"
#include "game/score_file.h"
#include "game/score_record.h"
#include "kit/kit.h"

namespace {
// What is on disk at the score file's path.
struct CDiskTable {
    enum class State { Missing, Readable, ReadOnly, Unreadable } state = State::Missing;
    CScoreRecord record;  // the defaults, with the file's first bytes over them
    std::string why;      // only for ReadOnly and Unreadable: why it is never replaced
};

// Reads the file without ever blocking: not a byte is read unless it is a regular file.
CDiskTable ReadDisk(const std::string& path) {
    CDiskTable disk;
    EncodeScores(kDefaultHighScores, disk.record);
    const CSmallFile file = ReadSmallFile(path, kScoreRecordBytes);
    switch (file.state) {
        case CSmallFile::State::Missing: return disk;
        case CSmallFile::State::NotRegular:
            disk.state = CDiskTable::State::Unreadable;
            disk.why = "is not a regular file";
            return disk;
        case CSmallFile::State::Failed:
            disk.state = CDiskTable::State::Unreadable;
            disk.why = std::string("cannot be read (") + std::strerror(file.error) + ")";
            return disk;
        case CSmallFile::State::Read: break;
    }
    // A short file replaces only the leading scores; a long one gives its first 20 bytes.
    std::memcpy(disk.record.data(), file.bytes.data(), file.bytes.size());
    disk.state = file.writable ? CDiskTable::State::Readable : CDiskTable::State::ReadOnly;
    if (!file.writable) disk.why = "is read-only";
    return disk;
}

// The lock held while the table is re-read, entered into and written, so that two games
// finishing at once both keep their score: "<score file>.lock", or the score file's folder where
// that cannot be used. A table kept in memory only needs none.
class CScoreLock {
public:
    CScoreLock(const std::string& scoreFile, std::int32_t waitMs) {
        if (!scoreFile.empty()) lock.emplace(scoreFile + ".lock", FolderOf(scoreFile), waitMs);
    }
    bool Held() const { return lock && lock->Held(); }
    std::string Why() const { return lock ? lock->Why() : std::string(); }

private:
    std::optional<CFileLock> lock;
};

// Enters a score into a table, best first: equal scores keep their order, so a new score never
// passes an equal old one, and the table keeps its first kHighScores.
void EnterInto(std::vector<std::int32_t>& table, std::int32_t score) {
    table.push_back(score);
    // Bubble sort, highest first.
    const std::size_t n = table.size();
    for (std::size_t pass = 0; pass < n; ++pass)
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (table[i] < table[i + 1]) std::swap(table[i], table[i + 1]);
    table.resize(static_cast<std::size_t>(kHighScores), 0);
}

// The table a copy of the file holds, read as ReadDisk reads it: the built-in table with the
// copy's first bytes over it.
CScoreTable ScoresOf(const std::string& bytes) {
    CScoreRecord record;
    EncodeScores(kDefaultHighScores, record);
    std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
    CScoreTable scores;
    DecodeScores(record, scores);
    return scores;
}

// "cannot be written (reason)" for an errno.
std::string CannotWrite(int error) { return "cannot be written (" + std::string(std::strerror(error)) + ")"; }
}  // namespace

void CGameMain::TellScoresNotSaved(const std::string& why) {
    ++scoresNotSaved;
    if (scoresNotSavedTold) return;
    scoresNotSavedTold = true;
    std::fprintf(stderr, "tornelle: %s %s; this run's scores are kept in memory and not saved\n", scoreFile.c_str(),
                 why.c_str());
}

bool CGameMain::ReadScoreFile() {
    if (scoreFile.empty()) {
        // No score file: the built-in table, kept in memory for the run.
        highScores.insert(highScores.end(), kDefaultHighScores.begin(), kDefaultHighScores.end());
        return true;
    }
    CDiskTable disk = ReadDisk(scoreFile);
    if (disk.state == CDiskTable::State::Missing) {
        // Made under the lock, and only if no other game made it meanwhile (with a score in it).
        // Without the lock the built-in table serves this run, and the file is left to be made.
        CScoreLock lock(scoreFile, scoreLockWaitMs);
        if (!lock.Held()) {
            TellScoresNotSaved(lock.Why());
        } else {
            disk = ReadDisk(scoreFile);
            if (disk.state == CDiskTable::State::Missing) {
                if (!ReplaceFileAtomically(scoreFile, disk.record.data(), kScoreRecordBytes, SystemFileOps(),
                                           &scoreFileError))
                    return false;
                Kit().FilesWritten();
            }
        }
    }
    // A file that exists but cannot be read is left alone; the built-in table (which ReadDisk
    // leaves in the record) serves this run.
    if (disk.state == CDiskTable::State::Unreadable || disk.state == CDiskTable::State::ReadOnly)
        TellScoresNotSaved(disk.why);
    CScoreTable scores;
    DecodeScores(disk.record, scores);
    highScores.insert(highScores.end(), scores.begin(), scores.end());
    return true;
}

void CGameMain::UseBuiltInScores(const std::string& why) {
    highScores.assign(kDefaultHighScores.begin(), kDefaultHighScores.end());
    TellScoresNotSaved(why);
}

void CGameMain::WriteScoreFile() {
    if (!scoreFile.empty()) WriteScores(ReadDisk(scoreFile).why);
}

void CGameMain::WriteScores(const std::string& leaveAloneBecause) {
    if (!leaveAloneBecause.empty()) {
        TellScoresNotSaved(leaveAloneBecause);
        return;
    }
    CScoreTable scores = {};
    for (int i = 0; i < kHighScores && i < static_cast<int>(highScores.size()); ++i)
        scores[static_cast<std::size_t>(i)] = highScores[static_cast<std::size_t>(i)];
    CScoreRecord record;
    EncodeScores(scores, record);
    // A full disk or a folder the player cannot write: the table stays in memory for the run.
    int error = 0;
    if (ReplaceFileAtomically(scoreFile, record.data(), record.size(), SystemFileOps(), &error))
        Kit().FilesWritten();
    else
        TellScoresNotSaved(CannotWrite(error));
}

void CGameMain::EnterScore() {
    // Without the lock, the score is entered into the table of this run only: entering it into
    // the file unlocked could drop a score another game writes at the same moment.
    CScoreLock lock(scoreFile, scoreLockWaitMs);
    const bool onDisk = !scoreFile.empty() && lock.Held();
    if (!scoreFile.empty() && !lock.Held()) TellScoresNotSaved(lock.Why());
    // Another game may have entered a score since this one loaded the table: enter into the
    // table as it is on disk now.
    const CDiskTable disk = onDisk ? ReadDisk(scoreFile) : CDiskTable();
    if (disk.state == CDiskTable::State::Readable || disk.state == CDiskTable::State::ReadOnly) {
        CScoreTable scores;
        DecodeScores(disk.record, scores);
        highScores.assign(scores.begin(), scores.end());
    }
    EnterInto(highScores, score);
    if (onDisk) WriteScores(disk.why);  // the file as it was just read, under the same lock
}

std::string MergeScoreRecords(const std::string& stored, const std::string& base, const std::string& local) {
    if (stored.empty()) return local;
    // The scores this copy gained since base: its table less base's, equal scores counted.
    std::vector<std::int32_t> gained;
    const CScoreTable before = ScoresOf(base);
    std::vector<bool> matched(before.size(), false);
    for (std::int32_t score : ScoresOf(local)) {
        std::size_t i = 0;
        while (i < before.size() && (matched[i] || before[i] != score)) ++i;
        if (i < before.size())
            matched[i] = true;
        else
            gained.push_back(score);
    }
    const CScoreTable kept = ScoresOf(stored);
    std::vector<std::int32_t> table(kept.begin(), kept.end());
    for (std::int32_t score : gained) EnterInto(table, score);
    CScoreTable scores;
    std::copy(table.begin(), table.end(), scores.begin());
    CScoreRecord record;
    EncodeScores(scores, record);
    return std::string(record.begin(), record.end());
}
