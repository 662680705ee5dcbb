// The high-score file's record, shared by the scene's score file and the shell's merge of an
// earlier table: five little-endian 32-bit scores, best first, 20 bytes; the built-in table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "content/rules.h"

constexpr std::size_t kScoreRecordBytes = 4 * kHighScores;
// The table as the game holds it and as the file holds it: four little-endian bytes a score.
using CScoreTable = std::array<std::int32_t, kHighScores>;
using CScoreRecord = std::array<unsigned char, kScoreRecordBytes>;
constexpr CScoreTable kDefaultHighScores = {50000, 40000, 20000, 5000, 1000};

inline void EncodeScores(const CScoreTable& scores, CScoreRecord& record) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(scores[i]);
        for (std::size_t b = 0; b < 4; ++b) record[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
    }
}

inline void DecodeScores(const CScoreRecord& record, CScoreTable& scores) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(record[4 * i + b]) << (8 * b);
        scores[i] = static_cast<std::int32_t>(v);
    }
}
