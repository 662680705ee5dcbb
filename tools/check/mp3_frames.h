// Walking an MP3 file's frames to learn whether it is whole: a decoder plays a file cut short
// without complaint, up to where it ends, so the checker looks at the frames themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "" when the bytes are not an MP3 stream (nothing to say: the kit's decoder judges those) or
// an MP3 stream that is whole; otherwise what is missing, such as "cut short: it ends 1022 bytes
// into a frame of 1044" or "cut short: 40 of the 86 frames its header promises".
std::string Mp3CutShort(const std::vector<std::uint8_t>& bytes);
