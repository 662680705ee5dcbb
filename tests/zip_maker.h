// Zip archives written byte by byte for the tests of the bound on an archive's entries: stored
// entries, quick to make by the thousand, and end records in the plain or the Zip64 form (which
// libzip writes only past 65535 entries).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/archive_scramble.h"
#include "tools/pack/pack_archive.h"

namespace test {

// How an archive ends.
enum class EZipEnd {
    kPlain,           // an end-of-central-directory record with 16-bit counts
    kZip64,           // a Zip64 end record and its locator, the 16-bit counts 0xFFFF
    kZip64AfterJunk,  // the same behind 100 bytes of junk, so the locator's offset misses the record
};

// The entries, stored, in a zip archive scrambled with key whose end records claim claimed entries.
inline std::vector<std::uint8_t> MakeZip(const std::vector<CPackEntry>& entries, const std::string& key, EZipEnd end,
                                         std::uint64_t claimed) {
    const std::size_t junk = end == EZipEnd::kZip64AfterJunk ? 100 : 0;
    std::vector<std::uint8_t> zip(junk, 'j');
    auto put = [&zip](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) zip.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto here = [&zip, junk] { return static_cast<std::uint64_t>(zip.size() - junk); };  // offsets skip the junk
    auto putName = [&zip](const std::string& name) { zip.insert(zip.end(), name.begin(), name.end()); };
    // What the local header and the central directory both say of an entry, from its version needed.
    auto putCommon = [&put](const CPackEntry& entry) {
        const auto size = static_cast<std::uint32_t>(entry.bytes.size());
        put(10, 2), put(0, 2), put(0, 2), put(0, 4);  // version 1.0, no flags, stored, no time
        put(crc32(0, entry.bytes.data(), size), 4), put(size, 4), put(size, 4), put(entry.name.size(), 2);
    };
    std::vector<std::uint64_t> offsets;
    for (const CPackEntry& entry : entries) {
        offsets.push_back(here());
        put(0x04034b50, 4), putCommon(entry), put(0, 2), putName(entry.name);
        zip.insert(zip.end(), entry.bytes.begin(), entry.bytes.end());
    }
    const std::uint64_t directoryAt = here();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        put(0x02014b50, 4), put(0x031E, 2), putCommon(entries[i]);  // made on Unix
        put(0, 2), put(0, 2), put(0, 2), put(0, 2), put(0100644u << 16, 4), put(offsets[i], 4),
            putName(entries[i].name);
    }
    const std::uint64_t directorySize = here() - directoryAt;
    const bool zip64 = end != EZipEnd::kPlain;
    if (zip64) {
        const std::uint64_t recordAt = here();
        put(0x06064b50, 4), put(44, 8), put(45, 2), put(45, 2), put(0, 4), put(0, 4);  // Zip64 end record
        put(claimed, 8), put(claimed, 8), put(directorySize, 8), put(directoryAt, 8);
        put(0x07064b50, 4), put(0, 4), put(recordAt, 8), put(1, 4);  // its locator
    }
    const std::uint64_t shortCount = zip64 ? 0xFFFF : claimed;
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(shortCount, 2), put(shortCount, 2);  // end of central directory
    put(zip64 ? 0xFFFFFFFF : directorySize, 4), put(zip64 ? 0xFFFFFFFF : directoryAt, 4), put(0, 2);
    ScrambleArchive(zip.data(), zip.size(), key);
    return zip;
}

// The entries, stored, in a zip archive scrambled with key, with a plain end record.
inline std::vector<std::uint8_t> MakeZip(const std::vector<CPackEntry>& entries, const std::string& key) {
    return MakeZip(entries, key, EZipEnd::kPlain, entries.size());
}

// Adds one-byte entries named prefix + "0", prefix + "1", ... until there are count entries.
inline void AddOneByteEntries(std::vector<CPackEntry>& entries, std::size_t count, const std::string& prefix) {
    for (std::size_t i = 0; entries.size() < count; ++i) entries.push_back({prefix + std::to_string(i), {'x'}});
}

}  // namespace test
