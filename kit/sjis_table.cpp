// The table converter: the same walk over the bytes as iconv with the kit's replacement rule,
// reading the table that tools/web/make_sjis_table.py generated from glibc.
#include "kit/sjis_table.h"

#include "kit/files.h"

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool IsTrailByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::string CSjisTable::ToUtf8(const std::string& sjis) {
    std::string out;
    out.reserve(sjis.size() * 3 / 2 + 4);
    const std::size_t size = sjis.size();
    for (std::size_t i = 0; i < size;) {
        const auto byte = static_cast<std::uint8_t>(sjis[i]);
        const std::uint16_t alone = kSingle[byte];
        if (alone != kLead && alone != kNotACharacter) {
            AppendUtf8(out, alone);
            ++i;
            continue;
        }
        if (alone == kLead && i + 1 < size) {
            const std::uint8_t row = kLeadRow[byte];
            const std::uint16_t pair = row != kNoRow ? kPairs[row][static_cast<std::uint8_t>(sjis[i + 1])] : 0;
            if (pair != 0) {
                AppendUtf8(out, pair);
                i += 2;
                continue;
            }
        }
        // Refused, or a lead byte at the very end: one replacement for the whole pair when it is
        // shaped like one, else for the single byte (as the iconv converter does).
        out += kReplacement;
        const bool pairShaped = i + 1 < size && CFileLayer::IsLeadByte(byte) &&
                                IsTrailByte(static_cast<std::uint8_t>(sjis[i + 1]));
        i += pairShaped ? 2 : 1;
    }
    return out;
}
