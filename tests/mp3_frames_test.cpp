// The checker's MP3 frame walk: whole streams pass, streams cut inside a frame or short of the
// frames their header promises are named, and what is not MP3 is left to the decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/check/mp3_frames.h"
#include "test_support.h"

namespace {

// An MPEG-1 Layer III frame at 128 kbit/s and 44.1 kHz, stereo, no padding: 417 bytes.
constexpr std::size_t kFrameBytes = 417;

std::string Frame() {
    std::string frame("\xFF\xFB\x90\x00", 4);
    frame.resize(kFrameBytes, '\x55');
    return frame;
}

// The first frame of a LAME encoding: an "Info" header after the side information, promising
// a frame count.
std::string InfoFrame(std::uint32_t frames) {
    std::string frame = Frame();
    std::string info = "Info";
    info += std::string("\0\0\0\x01", 4);  // flags: the frame count is there
    for (int shift = 24; shift >= 0; shift -= 8) info += static_cast<char>((frames >> shift) & 0xFF);
    frame.replace(4 + 32, info.size(), info);
    return frame;
}

std::string Frames(int count) {
    std::string frames;
    for (int i = 0; i < count; ++i) frames += Frame();
    return frames;
}

TEST(Mp3FramesTest, StreamsCutShortAreNamed) {
    const std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0');
    const std::string id3v1 = "TAG" + std::string(125, ' ');
    struct Case {
        const char* name;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"whole frames", Frames(5), ""},
        {"an ID3 tag, frames and an ID3v1 tag", id3 + Frames(3) + id3v1, ""},
        {"as many frames as promised", InfoFrame(4) + Frames(4), ""},
        {"cut inside a frame", Frames(3) + Frame().substr(0, 100), "cut short: it ends 100 bytes into a frame of 417"},
        {"cut inside a frame header", Frames(2) + "\xFF\xFB", "cut short: it ends 2 bytes into a frame header"},
        {"cut between frames", InfoFrame(5) + Frames(3), "cut short: 3 of the 5 frames its header promises"},
        {"cut inside the ID3 tag", id3.substr(0, 15), "cut short: it ends inside its ID3 tag"},
        {"not MP3 at all", "RIFF....WAVEfmt ", ""},
        {"empty", "", ""},
        {"something else after the frames", Frames(2) + "APETAGEX and more", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Mp3CutShort(test::ToBytes(c.bytes)), c.said) << c.name;
}

}  // namespace
