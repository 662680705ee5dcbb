// The table converter: the same walk over the bytes as iconv with the kit's replacement rule,
// reading the table that tools/sjis/make_sjis_table.py generated from glibc.
#include "kit/sjis_table.h"

#include "kit/files.h"
#include "kit/utf8.h"

const char kSjisReplacement[4] = "\xEF\xBF\xBD";

// A lead byte followed by 0x20 counts as 1, so the space is kept and converted by itself.
std::size_t SjisFaultLength(const char* at, std::size_t left) {
    const auto trail = [](std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; };
    return left >= 2 && CFileLayer::IsLeadByte(static_cast<std::uint8_t>(at[0])) &&
                   trail(static_cast<std::uint8_t>(at[1]))
               ? 2
               : 1;
}

std::string CSjisTable::ToUtf8(const std::string& sjis) {
    std::string out;
    // A two-byte pair becomes at most three bytes of UTF-8, hence 3/2; text with many single bytes
    // that widen to three makes the string grow further.
    out.reserve(sjis.size() * 3 / 2 + 4);
    Convert(sjis, &out);
    return out;
}

std::size_t CSjisTable::Convert(const std::string& sjis, std::string* out) {
    std::size_t firstBad = std::string::npos;
    const std::size_t size = sjis.size();
    for (std::size_t i = 0; i < size;) {
        const auto byte = static_cast<std::uint8_t>(sjis[i]);
        const std::uint16_t alone = kSingle[byte];
        // Only the two markers are turned away here: a 0 in kSingle would count as a character,
        // whereas in kPairs it means a refused pair.
        if (alone != kLead && alone != kNotACharacter) {
            if (out) AppendUtf8(*out, alone);
            ++i;
            continue;
        }
        if (alone == kLead && i + 1 < size) {
            // The row is compared with kNoRow before it is used, since that marker is not an index
            // into kPairs. A missing row gives 0 and ends as a refused pair.
            const std::uint8_t row = kLeadRow[byte];
            const std::uint16_t pair = row != kNoRow ? kPairs[row][static_cast<std::uint8_t>(sjis[i + 1])] : 0;
            if (pair != 0) {
                if (out) AppendUtf8(*out, pair);
                i += 2;
                continue;
            }
        }
        // Refused, or a lead byte at the very end.
        if (firstBad == std::string::npos) firstBad = i;
        if (!out) return firstBad;
        *out += kSjisReplacement;
        // At least 1, so the loop always advances.
        i += SjisFaultLength(sjis.data() + i, size - i);
    }
    return firstBad;
}

// Searches the tables backwards, single bytes first and then pairs in rising order. The first
// match wins, so a character that several pairs stand for comes out as the one with the lowest
// lead byte.
std::string CSjisTable::FromUtf8(const std::string& utf8) {
    std::string out;
    for (const char32_t c : CodePoints(utf8)) {
        bool found = false;
        // The markers are skipped because U+FFFE and U+FFFF in the input would otherwise match
        // them.
        for (int byte = 0; byte < 256 && !found; ++byte)
            if (kSingle[byte] == c && kSingle[byte] != kNotACharacter && kSingle[byte] != kLead) {
                out += static_cast<char>(byte);
                found = true;
            }
        for (int lead = 0; lead < 256 && !found; ++lead) {
            if (kLeadRow[lead] == kNoRow) continue;
            // U+0000 is kept out of the pair search, where it would match the first refused pair.
            for (int trail = 0; trail < 256 && !found; ++trail)
                if (kPairs[kLeadRow[lead]][trail] == c && c != 0) {
                    out += static_cast<char>(lead);
                    out += static_cast<char>(trail);
                    found = true;
                }
        }
        // Characters above U+FFFF end here as well, since the tables hold 16-bit values.
        if (!found) out += '?';
    }
    return out;
}
