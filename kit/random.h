// The kit's random generator: PCG32 (O'Neill), with an unbiased mapping onto 0..max.
// Our own code, so a seed gives the same sequence with every compiler and standard library.
#pragma once

#include <cstdint>

class CRandom {
public:
    explicit CRandom(std::uint64_t seed = 0x853C49E6748FEA9BULL) { Seed(seed); }

    // Restarts the sequence from a seed.
    void Seed(std::uint64_t seed);
    // The next raw 32-bit output.
    std::uint32_t Next();
    // A number from 0 to max, both included, every value equally likely; 0 when max <= 0.
    // Mapping: Lemire's multiply-shift, rejecting the low products that would bias it.
    int UpTo(int max);

private:
    std::uint64_t state = 0;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // any odd constant
};
