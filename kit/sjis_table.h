// Shift-JIS (code page 932) to UTF-8 through a table made at build time from glibc's iconv, for C
// libraries without a CP932 converter (the browser build's); both builds compile it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// U+FFFD in UTF-8: what a byte or pair that does not convert becomes, in either converter.
extern const char kSjisReplacement[4];
// The replacement rule both converters share: where conversion fails at a byte (of left bytes
// from at), one U+FFFD stands for it and, when the two are shaped like a lead and a trail byte,
// for the next one too. Returns how many bytes it stands for, 1 or 2.
std::size_t SjisFaultLength(const char* at, std::size_t left);

class CSjisTable {
public:
    // Converts as CSjisConverter does with iconv, character for character: a byte or pair that
    // does not convert becomes one U+FFFD (the pair when it is shaped like one, else the byte).
    static std::string ToUtf8(const std::string& sjis);
    // Converts into out (when given) as ToUtf8 does; returns the offset of the first byte that
    // does not convert, std::string::npos when every one does. Without out it stops there.
    static std::size_t Convert(const std::string& sjis, std::string* out);
    // Converts UTF-8 (whole characters, as the kit's text input gives it) to Shift-JIS: each
    // character to its byte or pair, one that Shift-JIS has not to "?". Slow (a table search per
    // character): for short texts typed by the player.
    static std::string FromUtf8(const std::string& utf8);

private:
    // What each byte is alone: its character, kNotACharacter, or kLead (the first of a pair).
    static const std::uint16_t kSingle[256];
    // For a lead byte, its row of kPairs (kNoRow for other bytes).
    static const std::uint8_t kLeadRow[256];
    // The character of each lead and trail pair, 0 where iconv refuses the pair.
    static const std::uint16_t kPairs[][256];

    static constexpr std::uint16_t kNotACharacter = 0xFFFE;
    static constexpr std::uint16_t kLead = 0xFFFF;
    static constexpr std::uint8_t kNoRow = 0xFF;
};
