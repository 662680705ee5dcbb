// The high-score file "score.dat": five little-endian 32-bit scores, best first, 20 bytes.
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "game/atomic_file.h"
#include "game/game_main.h"

namespace {
constexpr const char* kScoreFile = "score.dat";
constexpr std::int32_t kDefaultHighScores[kHighScores] = {50000, 40000, 20000, 5000, 1000};

void Encode(const std::int32_t scores[kHighScores], unsigned char record[4 * kHighScores]) {
    for (int i = 0; i < kHighScores; ++i) {
        const auto v = static_cast<std::uint32_t>(scores[i]);
        for (int b = 0; b < 4; ++b) record[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
    }
}

void Decode(const unsigned char record[4 * kHighScores], std::int32_t scores[kHighScores]) {
    for (int i = 0; i < kHighScores; ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(record[4 * i + b]) << (8 * b);
        scores[i] = static_cast<std::int32_t>(v);
    }
}
}  // namespace

bool CGameMain::ReadScoreFile() {
    unsigned char record[4 * kHighScores];
    Encode(kDefaultHighScores, record);
    if (std::FILE* file = std::fopen(kScoreFile, "rb")) {
        // A short file replaces only the leading scores; a long one gives its first 20 bytes.
        (void)std::fread(record, 1, sizeof record, file);
        std::fclose(file);
    } else if (errno == ENOENT) {
        if (!ReplaceFileAtomically(kScoreFile, record, sizeof record)) return false;
    }
    // A file that exists but cannot be read is left alone; the built-in table serves this run.
    std::int32_t scores[kHighScores];
    Decode(record, scores);
    highScores.insert(highScores.end(), scores, scores + kHighScores);
    return true;
}

void CGameMain::WriteScoreFile() {
    std::int32_t scores[kHighScores] = {};
    for (int i = 0; i < kHighScores && i < static_cast<int>(highScores.size()); ++i)
        scores[i] = highScores[static_cast<std::size_t>(i)];
    unsigned char record[4 * kHighScores];
    Encode(scores, record);
    (void)ReplaceFileAtomically(kScoreFile, record, sizeof record);
}
