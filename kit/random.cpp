// PCG32 (XSH RR variant) and its bounded mapping.
#include "kit/random.h"

void CRandom::Seed(std::uint64_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
}

std::uint32_t CRandom::Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int CRandom::UpTo(int max) {
    if (max <= 0) return 0;
    // range = max + 1 values; m's high half is uniform over them once the low half is not in
    // the first (2^32 mod range) values, which would otherwise be hit once too often.
    const std::uint32_t range = static_cast<std::uint32_t>(max) + 1u;
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}
