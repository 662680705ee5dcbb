// Surveying a text file's line ends and finding where it stops being Shift-JIS text.
#include "content/text_faults.h"

#include <cstdio>

#include "kit/kit.h"

namespace {
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;

// The file line and column (both from 1) of the byte at offset (within bytes), lines counted by
// CR LF: only a pair wholly before the byte ends a line.
void LineAndColumn(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t& line,
                   std::int32_t& column) {
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i + 1 < offset; ++i) {
        if (bytes[i] == kCr && bytes[i + 1] == kLf) {
            ++line;
            lineStart = i + 2;
        }
    }
    column = static_cast<std::int32_t>(offset - lineStart + 1);
}

// The length of the UTF-8 sequence starting at bytes[i], 0 when none starts there.
std::size_t Utf8Sequence(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    const std::uint8_t first = bytes[i];
    std::size_t length = 0;
    // Continuation bytes, 0xC0 and 0xC1 (overlong forms only) and 0xF5 upward (past U+10FFFF)
    // can't lead a sequence, so length stays 0.
    if (first >= 0xC2 && first <= 0xDF)
        length = 2;
    else if (first >= 0xE0 && first <= 0xEF)
        length = 3;
    else if (first >= 0xF0 && first <= 0xF4)
        length = 4;
    // A sequence cut off by the end of the file counts as none; checking here keeps the loop below
    // within bytes.
    if (length == 0 || i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((bytes[i + k] & 0xC0) != 0x80) return 0;
    return length;
}

// The offset of the first character beyond ASCII when all the bytes are UTF-8 text and there is
// one; bytes.size() otherwise.
std::size_t FirstUtf8Character(const std::vector<std::uint8_t>& bytes) {
    std::size_t first = bytes.size();
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8Sequence(bytes, i);
        // One malformed sequence rules out UTF-8 for the whole file, even after well-formed ones:
        // C3 A9 82 gives 3, the size, not 0.
        if (length == 0) return bytes.size();
        // bytes.size() stands for "none found yet"; i is below it here, so only the first
        // character is recorded.
        if (first == bytes.size()) first = i;
        i += length;
    }
    return first;
}
}  // namespace

CLineEndSurvey SurveyLineEnds(const std::vector<std::uint8_t>& bytes) {
    CLineEndSurvey survey;
    std::int64_t pairs = 0, lfs = 0, crs = 0;
    std::int32_t line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // In CR CR LF the first CR stands alone and the second forms the pair.
        const bool pair = bytes[i] == kCr && i + 1 < bytes.size() && bytes[i + 1] == kLf;
        if (pair) {
            ++pairs;
            ++line;
            // Steps over the pair's LF, which would otherwise be counted as a lone one.
            ++i;
            continue;
        }
        if (bytes[i] != kLf && bytes[i] != kCr) continue;
        if (lfs + crs == 0) {
            survey.strayLine = line;
            survey.strayIsLf = bytes[i] == kLf;
        }
        (bytes[i] == kLf ? lfs : crs) += 1;
    }
    // Lone LFs and lone CRs together are Mixed even without a pair; with no line end at all, ends
    // keeps its default None.
    if (pairs > 0)
        survey.ends = lfs + crs > 0 ? LineEnds::Mixed : LineEnds::CrLf;
    else if (lfs > 0)
        survey.ends = crs > 0 ? LineEnds::Mixed : LineEnds::LfOnly;
    else if (crs > 0)
        survey.ends = LineEnds::CrOnly;
    // The first stray was noted for LF-only and CR-only files too, where the line has no meaning.
    if (survey.ends != LineEnds::Mixed) survey.strayLine = 0;
    return survey;
}

std::string LineEndFault(const CLineEndSurvey& survey, const std::string& what) {
    std::string fault;
    switch (survey.ends) {
        case LineEnds::LfOnly: fault = "lines end with LF only"; break;
        case LineEnds::CrOnly: fault = "lines end with CR only"; break;
        case LineEnds::Mixed:
            fault = "line " + std::to_string(survey.strayLine) + " ends with " + (survey.strayIsLf ? "LF" : "CR") +
                    " alone";
            break;
        case LineEnds::CrLf:
        case LineEnds::None: return "";
    }
    return fault + "; the " + what + " needs CR LF line ends";
}

CEncodingFault FindEncodingFault(const std::vector<std::uint8_t>& bytes) {
    CEncodingFault fault;
    const bool byteOrderMark = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const std::size_t utf8 = byteOrderMark ? 0 : FirstUtf8Character(bytes);
    // An empty file gives 0 < 0 here and so isn't taken for UTF-8.
    if (utf8 < bytes.size()) {
        fault.kind = CEncodingFault::Utf8;
        LineAndColumn(bytes, utf8, fault.line, fault.column);
        return fault;
    }
    const std::size_t bad = FirstNonSjisByte(std::string(bytes.begin(), bytes.end()));
    if (bad == std::string::npos) return fault;
    fault.kind = CEncodingFault::BadByte;
    fault.byte = bytes[bad];
    LineAndColumn(bytes, bad, fault.line, fault.column);
    return fault;
}

std::string EncodingFaultText(const CEncodingFault& fault) {
    switch (fault.kind) {
        case CEncodingFault::None: return "";
        case CEncodingFault::Utf8: return "the text is UTF-8, not Shift-JIS (CP932)";
        case CEncodingFault::BadByte: {
            char byte[8];
            // Four characters and the terminating zero, which fit in byte.
            std::snprintf(byte, sizeof byte, "0x%02X", fault.byte);
            return "byte " + std::string(byte) + " at column " + std::to_string(fault.column) + " of line " +
                   std::to_string(fault.line) + " is not Shift-JIS (CP932)";
        }
    }
    return "";
}
