// The MP3 frame walk: an ID3v2 tag skipped, then frame headers one after another to the end of
// the file (an ID3v1 tag may close it), and the frame count of a LAME or Xing header compared.
#include "tools/check/mp3_frames.h"

#include <cstring>

namespace {

struct CFrame {
    std::size_t length = 0;    // bytes of the whole frame, header included
    std::size_t sideInfo = 0;  // bytes of Layer III side information after the header
};

// Bit rates in kbit/s by [MPEG-1 or not][layer 1..3][index]; sample rates by version.
constexpr int kRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

// Reads the frame header at p (4 bytes). False when it is not one (no sync, reserved fields or
// a free-format bit rate, which has no length to walk by).
bool ReadFrame(const std::uint8_t* p, CFrame& frame) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;    // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    const int layerBits = (p[1] >> 1) & 3;  // 1 Layer III, 2 Layer II, 3 Layer I
    const int rateIndex = p[2] >> 4;
    const int sampleIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3) return false;
    const int layer = 4 - layerBits;
    const bool mpeg1 = version == 3;
    const int bitRate = kRates[mpeg1 ? 0 : 1][layer - 1][rateIndex] * 1000;
    const int sampleRate = kSampleRates[sampleIndex] >> (version == 3 ? 0 : (version == 2 ? 1 : 2));
    const int padding = (p[2] >> 1) & 1;
    if (layer == 1) {
        frame.length = static_cast<std::size_t>((12 * bitRate / sampleRate + padding) * 4);
    } else {
        const int factor = layer == 3 && !mpeg1 ? 72 : 144;
        frame.length = static_cast<std::size_t>(factor * bitRate / sampleRate + padding);
    }
    const bool mono = (p[3] >> 6) == 3;
    frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return frame.length >= 4;
}

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The frame count a LAME or Xing header in the first frame promises, -1 when it has none.
long PromisedFrames(const std::vector<std::uint8_t>& bytes, std::size_t at, const CFrame& frame) {
    const std::size_t tag = at + 4 + frame.sideInfo;
    if (tag + 12 > bytes.size() || tag + 12 > at + frame.length) return -1;
    if (std::memcmp(&bytes[tag], "Xing", 4) != 0 && std::memcmp(&bytes[tag], "Info", 4) != 0) return -1;
    if ((BigEndian(&bytes[tag + 4]) & 1) == 0) return -1;  // no frame count
    return static_cast<long>(BigEndian(&bytes[tag + 8]));
}

}  // namespace

std::string Mp3CutShort(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        const std::size_t size = (std::size_t{bytes[6] & 0x7Fu} << 21) | (std::size_t{bytes[7] & 0x7Fu} << 14) |
                                 (std::size_t{bytes[8] & 0x7Fu} << 7) | std::size_t{bytes[9] & 0x7Fu};
        at = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
        if (at > bytes.size()) return "cut short: it ends inside its ID3 tag";
    }
    CFrame frame;
    if (at + 4 > bytes.size() || !ReadFrame(&bytes[at], frame)) return "";  // not MP3 frames
    const long promised = PromisedFrames(bytes, at, frame);
    long frames = promised >= 0 ? -1 : 0;  // the LAME or Xing frame itself holds no sound
    while (at < bytes.size()) {
        if (bytes.size() - at >= 3 && std::memcmp(&bytes[at], "TAG", 3) == 0 && bytes.size() - at == 128) break;
        if (bytes.size() - at < 4 || !ReadFrame(&bytes[at], frame)) {
            // Something else follows the frames: decoders skip it, and there is no frame to count on.
            if (at + 4 <= bytes.size()) return "";
            return "cut short: it ends " + std::to_string(bytes.size() - at) + " bytes into a frame header";
        }
        if (frame.length > bytes.size() - at)
            return "cut short: it ends " + std::to_string(bytes.size() - at) + " bytes into a frame of " +
                   std::to_string(frame.length);
        at += frame.length;
        ++frames;
    }
    if (promised >= 0 && frames < promised)
        return "cut short: " + std::to_string(frames) + " of the " + std::to_string(promised) +
               " frames its header promises";
    return "";
}
