// Whole numbers, frame lists and FNV-1a, each read or made in one place.
#include "kit/numbers.h"

#include <cerrno>
#include <cstdlib>

// Turns text into numbers strictly, and folds bytes into a hash. The readers check every character
// before converting, since strtoll alone would skip leading spaces and stop quietly at a stray
// letter. The int reader and ParseFrameList both go through the long long one, and a result is
// stored only once the whole text has passed.
bool ParseWholeNumber(const std::string& text, long long low, long long high, long long& number) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits) return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // Overflow shows only in errno, which strtoll never resets, so it is cleared first.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < low || value > high) return false;
    number = value;
    return true;
}

bool ParseWholeNumber(const std::string& text, int low, int high, int& number) {
    long long value = 0;
    if (!ParseWholeNumber(text, static_cast<long long>(low), static_cast<long long>(high), value)) return false;
    number = static_cast<int>(value);
    return true;
}

bool ParseUnsigned64(const std::string& text, std::uint64_t& number) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    number = value;
    return true;
}

bool ParseFrameList(const std::string& text, int most, std::vector<int>& frames) {
    std::vector<int> read;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        int frame = 0;
        if (!ParseWholeNumber(text.substr(start, comma - start), 1, most, frame)) return false;
        // Equal counts as not rising, so "2,2" fails like "4,2".
        if (!read.empty() && frame <= read.back()) return false;
        read.push_back(frame);
        // For "2,4," the last comma is at 3 and the size is 4; without this test the loop would
        // end and accept it.
        if (comma + 1 == text.size()) return false;  // a list ending in a comma
        start = comma + 1;
    }
    frames = std::move(read);
    return true;
}

// Passing an earlier result as hash continues it, as if the bytes were joined. The product wraps
// modulo 2^64.
std::uint64_t HashBytes(const std::string& bytes, std::uint64_t hash) {
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}
