// The one reader of whole numbers and frame lists that every file, option and tool uses, and the
// one 64-bit hash of bytes (FNV-1a) that content identities and draw lists use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole number from low to high: decimal digits with an optional leading minus and
// nothing else (no spaces, no plus sign). False, leaving number alone, for anything else.
bool ParseWholeNumber(const std::string& text, long long low, long long high, long long& number);
// The same for an int.
bool ParseWholeNumber(const std::string& text, int low, int high, int& number);
// Reads an unsigned 64-bit number (a seed): decimal digits only, within 0 to 2^64 - 1.
bool ParseUnsigned64(const std::string& text, std::uint64_t& number);
// Reads comma-separated frame numbers from 1 to most, rising ("2,4,30"; "" is none; no empty
// item, no repeat). False, leaving frames alone, for anything else.
bool ParseFrameList(const std::string& text, int most, std::vector<int>& frames);

// Adds bytes to a running 64-bit FNV-1a hash; start from kFnvOffsetBasis.
constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
std::uint64_t HashBytes(const std::string& bytes, std::uint64_t hash = kFnvOffsetBasis);
