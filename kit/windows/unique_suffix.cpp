// Temporary names from the clock, the process and a call counter, mixed by a linear congruential
// step (names only need to differ, not to be unpredictable: they are created exclusively).
#include "kit/windows/unique_suffix.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>

std::string UniqueSuffix(unsigned attempt) {
    static std::atomic<std::uint64_t> calls{0};
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t mix =
        ticks ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^ (++calls * 0x9E3779B97F4A7C15ull) ^ attempt;
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        mix = mix * 6364136223846793005ull + 1442695040888963407ull;
        suffix += kLetters[(mix >> 33) % 62];
    }
    return suffix;
}
