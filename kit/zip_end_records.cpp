// Reading the entry counts of a zip archive's end records. PhysicsFS takes the last
// end-of-central-directory signature it finds searching back from the end; with a Zip64 locator
// 20 bytes before it, it looks for the Zip64 end record where the locator says, then 56 and 84
// bytes before the locator, then anywhere in the 256 KiB before it. Every place it could take
// a record from is read here, and the largest count wins, so that no archive it would open
// claims more entries than this says.
#include "kit/zip_end_records.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;       // "PK\5\6": end of central directory
constexpr std::uint32_t kLocatorSignature = 0x07064b50;   // "PK\6\7": Zip64 end locator
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;  // "PK\6\6": Zip64 end of central directory
constexpr std::size_t kEndSize = 22;                      // the end record without its comment
constexpr std::size_t kLocatorSize = 20;
// The Zip64 end record up to its two entry counts (this disk's and the whole directory's).
constexpr std::size_t kZip64CountsEnd = 40;
// How far back from the end an end record is looked for: itself, the longest comment, and the
// slack of a reader that searches back in blocks.
constexpr std::size_t kEndSearch = kEndSize + 0xFFFF + 512;
// How far before a locator a Zip64 end record is looked for.
constexpr std::size_t kZip64Search = 256 << 10;

// The little-endian number of count bytes at bytes[at] (the caller checks they are there).
std::uint64_t Little(const std::uint8_t* bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// The larger entry count of a Zip64 end record at offset at; 0 when none is there.
std::uint64_t Zip64Entries(const std::uint8_t* bytes, std::size_t size, std::uint64_t at) {
    if (size < kZip64CountsEnd || at > size - kZip64CountsEnd) return 0;
    const std::size_t place = static_cast<std::size_t>(at);
    if (Little(bytes, place, 4) != kZip64EndSignature) return 0;
    return std::max(Little(bytes, place + 24, 8), Little(bytes, place + 32, 8));
}

}  // namespace

std::uint64_t ZipClaimedEntries(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t most = 0;
    // The first and last Zip64 locator found: the records before them are read in one pass.
    std::size_t firstLocator = size;
    std::size_t lastLocator = 0;
    for (std::size_t at = size > kEndSearch ? size - kEndSearch : 0; at + 4 <= size; ++at) {
        if (Little(bytes, at, 4) != kEndSignature) continue;
        if (at >= kLocatorSize && Little(bytes, at - kLocatorSize, 4) == kLocatorSignature) {
            const std::size_t locator = at - kLocatorSize;
            firstLocator = std::min(firstLocator, locator);
            lastLocator = std::max(lastLocator, locator);
            most = std::max(most, Zip64Entries(bytes, size, Little(bytes, locator + 8, 8)));
        } else if (at + kEndSize <= size && at + kEndSize + Little(bytes, at + 20, 2) == size) {
            // Readers refuse a record whose comment does not end where the bytes do.
            most = std::max({most, Little(bytes, at + 8, 2), Little(bytes, at + 10, 2)});
        }
    }
    if (firstLocator < size) {
        const std::size_t from = firstLocator > kZip64Search ? firstLocator - kZip64Search : 0;
        for (std::size_t at = from; at < lastLocator; ++at) most = std::max(most, Zip64Entries(bytes, size, at));
    }
    return most;
}
