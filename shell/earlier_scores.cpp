// The merge of an earlier score table: both read without blocking, merged as multisets, written
// in one step under the score file's lock, the earlier file removed once its scores are kept.
#include "shell/earlier_scores.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "game/score_record.h"
#include "kit/atomic_file.h"
#include "kit/atomic_file_shared.h"
#include "kit/file_lock.h"
#include "kit/host.h"
#include "kit/small_file.h"

namespace {
// Reads a score table as the game does (a short file replaces only the leading built-in scores).
// "" and the table, or why it cannot be used.
std::string ReadTable(const std::string& path, bool mustWrite, CScoreTable& table) {
    CScoreRecord record;
    EncodeScores(kDefaultHighScores, record);
    const CSmallFile file = ReadSmallFile(path, kScoreRecordBytes);
    switch (file.state) {
        case CSmallFile::State::Missing: break;
        case CSmallFile::State::NotRegular: return path + " is not a regular file";
        case CSmallFile::State::Failed: return path + " cannot be read (" + std::strerror(file.error) + ")";
        case CSmallFile::State::Read:
            if (mustWrite && !file.writable) return path + " is read-only";
            std::memcpy(record.data(), file.bytes.data(), file.bytes.size());
            break;
    }
    DecodeScores(record, table);
    return "";
}

CScoreTable Merged(const CScoreTable& a, const CScoreTable& b) {
    std::map<std::int32_t, int> countA, countB;
    for (std::int32_t score : a) ++countA[score];
    for (std::int32_t score : b) ++countB[score];
    std::vector<std::int32_t> all;
    for (const auto& entry : countA) all.insert(all.end(), std::max(entry.second, countB[entry.first]), entry.first);
    for (const auto& entry : countB)
        if (!countA.count(entry.first)) all.insert(all.end(), entry.second, entry.first);
    std::sort(all.begin(), all.end(), [](std::int32_t x, std::int32_t y) { return x > y; });
    CScoreTable merged{};
    std::copy_n(all.begin(), merged.size(), merged.begin());
    return merged;
}
}  // namespace

std::string MergeEarlierScores(const std::string& earlier, const std::string& scoreFile, int waitMs) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(PathOf(earlier), error)) ||
        std::filesystem::equivalent(PathOf(earlier), PathOf(scoreFile), error))
        return "";
    const CFileLock lock(scoreFile + ".lock", FolderOf(scoreFile), waitMs);
    if (!lock.Held()) return scoreFile + " " + lock.Why();
    CScoreTable old{}, now{};
    std::string why = ReadTable(earlier, false, old);
    if (why.empty()) why = ReadTable(scoreFile, true, now);
    if (!why.empty()) return why;
    CScoreRecord record;
    EncodeScores(Merged(old, now), record);
    int failure = 0;
    if (!ReplaceFileAtomically(scoreFile, record.data(), record.size(), SystemFileOps(), &failure))
        return scoreFile + " cannot be written (" + std::strerror(failure) + ")";
    // Kept in the player's table now; a file that cannot be removed is merged again next time,
    // which changes nothing.
    std::filesystem::remove(PathOf(earlier), error);
    return "";
}
