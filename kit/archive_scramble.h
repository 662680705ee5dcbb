// The scrambling of archive files: a plain XOR with the archive key, shared by the kit's
// archive reader and the pack tool. It hides content from casual browsing; it is not security.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The kit uses at most this many characters of the archive key.
constexpr std::size_t kArchiveKeyLength = 12;

// XORs byte i of bytes with byte (i mod n) of key, n being the key's length cut to
// kArchiveKeyLength. Scrambling twice gives the bytes back; an empty key leaves them as they are.
inline void ScrambleArchive(std::uint8_t* bytes, std::size_t count, const std::string& key) {
    const std::size_t n = key.size() < kArchiveKeyLength ? key.size() : kArchiveKeyLength;
    if (n == 0) return;
    for (std::size_t i = 0; i < count; ++i) bytes[i] ^= static_cast<std::uint8_t>(key[i % n]);
}
