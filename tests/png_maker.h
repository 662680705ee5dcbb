// Making PNG files of any size in tests: a one-bit grey picture, all black, streamed through
// zlib row by row, so even a 27 000 x 27 000 picture costs a few hundred kilobytes and no memory.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The bytes of a PNG file of width x height one-bit grey pixels. With headerOnly, the file stops
// after its header chunk: all a picture needs to claim its size.
inline std::string MakePng(std::uint32_t width, std::uint32_t height, bool headerOnly = false) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    if (headerOnly) return png;
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    const std::vector<std::uint8_t> row(1 + (width + 7) / 8, 0);  // filter byte, then the pixels
    std::string compressed;
    std::vector<std::uint8_t> out(1 << 16);
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0 || (last && z.avail_in > 0));
    }
    deflateEnd(&z);
    PutChunk(png, "IDAT", compressed);
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace test
