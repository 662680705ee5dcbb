// Reading what a picture file holds before a kit makes an image of it: its size from its header,
// then whether it decodes. Shared by every kit and the tools, so all of them accept the same
// files, and a picture too large for any use is refused before its pixels take memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

// The largest picture the kit decodes: no side over kMaxPictureSide pixels and no more than
// kMaxPicturePixels in all. The game's largest picture is 640 x 480.
constexpr int kMaxPictureSide = 4096;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{16} << 20;
// The largest picture file the kit reads, in bytes.
constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{32} << 20;

// Reads a PNG file's width and height from its header (the signature and the IHDR chunk),
// without decoding anything. Returns LoadFailure::None with the size set, NotAPicture when the
// bytes do not start as a PNG file with a sensible size, TooLarge when the size is over the bounds.
LoadFailure ReadPngHeader(const std::uint8_t* bytes, std::size_t count, int* width, int* height);

// Walks a PNG file's chunks: each must fit in the bytes, and the last must be IEND. Returns None,
// or NotAPicture for a file cut short or with a chunk claiming more bytes than follow. The
// system's PNG decoder reads on past the end of such a file for ever.
LoadFailure CheckPngChunks(const std::uint8_t* bytes, std::size_t count);

// Reads a picture file through the file layer after checking its size in bytes, then checks its
// header. Returns None with bytes, width and height set; NotFound, TooLarge or NotAPicture.
LoadFailure ReadPictureFile(const CFileLayer& files, const std::string& path, std::vector<std::uint8_t>& bytes,
                            int* width, int* height);

// Decodes a picture that ReadPictureFile accepted (with the decoder the SDL kit draws with) to
// learn that it is whole at the size its header gave. Returns None, or NotAPicture.
LoadFailure PictureDecodesWhole(const std::vector<std::uint8_t>& bytes, int width, int height);
