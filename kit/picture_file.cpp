// A PNG file's size from its header (the eight signature bytes, then the IHDR chunk, whose first
// eight bytes of data are the width and the height, big-endian) and the walk over its chunks.
#include "kit/picture_file.h"

#include <cstring>

#include "kit/files.h"

namespace {
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 13;  // signature, length, type, IHDR data

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

LoadFailure ReadPngHeader(const std::uint8_t* bytes, std::size_t count, int* width, int* height) {
    if (!bytes || count < kHeaderBytes || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
        BigEndian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return LoadFailure::NotAPicture;
    const std::uint32_t w = BigEndian(bytes + 16);
    const std::uint32_t h = BigEndian(bytes + 20);
    // PNG allows sides up to 2^31 - 1; zero is no picture.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return LoadFailure::NotAPicture;
    if (w > static_cast<std::uint32_t>(kMaxPictureSide) || h > static_cast<std::uint32_t>(kMaxPictureSide) ||
        std::int64_t{w} * std::int64_t{h} > kMaxPicturePixels)
        return LoadFailure::TooLarge;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return LoadFailure::None;
}

LoadFailure CheckPngChunks(const std::uint8_t* bytes, std::size_t count) {
    std::size_t at = sizeof kSignature;
    if (!bytes || count < at) return LoadFailure::NotAPicture;
    while (count - at >= 12) {  // length, type, data, CRC
        const std::uint32_t length = BigEndian(bytes + at);
        if (length > 0x7FFFFFFFu || length > count - at - 12) return LoadFailure::NotAPicture;
        const bool end = std::memcmp(bytes + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (end) return LoadFailure::None;
    }
    return LoadFailure::NotAPicture;
}

LoadFailure ReadPictureFile(const CFileLayer& files, const std::string& path, std::vector<std::uint8_t>& bytes,
                            int* width, int* height) {
    bytes.clear();
    const std::int64_t size = files.Size(path);
    if (size < 0) return LoadFailure::NotFound;
    if (size > kMaxPictureFileBytes) return LoadFailure::TooLarge;
    if (!files.ReadAll(path, bytes)) return LoadFailure::NotFound;
    if (bytes.size() > static_cast<std::size_t>(kMaxPictureFileBytes)) return LoadFailure::TooLarge;  // grew meanwhile
    const LoadFailure header = ReadPngHeader(bytes.data(), bytes.size(), width, height);
    return header != LoadFailure::None ? header : CheckPngChunks(bytes.data(), bytes.size());
}
