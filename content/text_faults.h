// What can be wrong with a text content file as a whole, seen in its bytes: line ends other than
// the CR LF the line reader needs, and text that is not Shift-JIS (CP932), such as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a file's lines end. None: the file has no line end at all (one line, or nothing).
enum class LineEnds { CrLf, LfOnly, CrOnly, Mixed, None };

struct CLineEndSurvey {
    LineEnds ends = LineEnds::None;
    // Mixed: the file line (counted by CR LF, as the game counts) holding the first LF or CR
    // that stands without its pair, and which of the two it is.
    std::int32_t strayLine = 0;
    bool strayIsLf = false;
    // True when the line ends keep the reader from seeing the lines as written.
    bool Faulty() const { return ends == LineEnds::LfOnly || ends == LineEnds::CrOnly || ends == LineEnds::Mixed; }
};

// Looks at every CR and LF byte of a file: CR LF pairs, and LFs and CRs on their own.
CLineEndSurvey SurveyLineEnds(const std::vector<std::uint8_t>& bytes);

// What is wrong with the line ends and what the file needs, for a file called what: "lines end
// with LF only; the table needs CR LF line ends", or "line 7 ends with LF alone; ..."; "" when
// they are right.
std::string LineEndFault(const CLineEndSurvey& survey, const std::string& what);

// The first place where a file stops being Shift-JIS (CP932) text.
struct CEncodingFault {
    enum Kind { None, Utf8, BadByte } kind = None;
    std::int32_t line = 0;    // file line, counted by CR LF
    std::int32_t column = 0;  // byte of that line, from 1
    std::uint8_t byte = 0;    // BadByte: the first byte that does not convert
};

// Utf8 when the file is UTF-8 text with characters beyond ASCII (or starts with UTF-8's byte
// order mark), naming where the first such character is; else BadByte at the first byte or pair
// that is not CP932; else None.
CEncodingFault FindEncodingFault(const std::vector<std::uint8_t>& bytes);

// What is wrong with the encoding, in a few words: "the text is UTF-8, not Shift-JIS (CP932)",
// "byte 0xFF at column 7 of line 3 is not Shift-JIS (CP932)"; "" for None.
std::string EncodingFaultText(const CEncodingFault& fault);
