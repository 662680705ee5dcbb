// The entry count a zip archive's end records claim, read from its bytes before a zip reader is
// given them: opening an archive costs time for every entry its directory claims.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest entry count claimed by any end record that a zip reader could take for the
// archive's own: every end-of-central-directory record in the last 64 KiB whose comment reaches
// the end of the bytes and, where a Zip64 locator stands before one, every Zip64 end record the
// locator points at or the 256 KiB before the locator hold. 0 when there is none (an empty
// archive, or bytes that are no zip archive).
std::uint64_t ZipClaimedEntries(const std::uint8_t* bytes, std::size_t size);
