// Reading what a picture file holds before a kit makes an image of it: its size, or why it is
// not a picture. Shared by every kit and the tools, so all of them accept the same files.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"

// Decodes the bytes of a picture (PNG) to learn its size in pixels. Returns LoadFailure::None
// with width and height set, or NotAPicture when they do not decode (no bytes included).
LoadFailure ReadPictureSize(const std::vector<std::uint8_t>& bytes, int* width, int* height);
