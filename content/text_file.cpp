// Reading text files as lines, splitting lines into fields and the decimal conversion.
#include "content/text_file.h"

#include <limits>

#include "kit/files.h"
#include "kit/kit.h"

std::string TextFileSizeProblem(const std::string& path) {
    const std::int64_t size = Kit().Files().Size(path);
    if (size <= kMaxTextFileBytes) return "";
    return path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxTextFileBytes) +
           " bytes a text file of the game may have";
}

void ForEachLine(const std::string& path, int bufferSize,
                 const std::function<void(const std::string& line, std::int32_t fileLine)>& take) {
    if (bufferSize < 2) return;                      // no room for a byte and its terminating zero
    if (!TextFileSizeProblem(path).empty()) return;  // refused before it is read
    CFileLayer& files = Kit().Files();
    const int handle = files.Open(path);
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
    std::int32_t fileLine = 1;
    while (files.Eof(handle) == 0) {
        const int length = files.ReadLine(buffer.data(), bufferSize, handle);
        if (length < 0) break;  // the reader found nothing although the end was not reached
        take(std::string(buffer.data(), static_cast<std::size_t>(length)), fileLine);
        // The reader consumes a CR LF only after a line of at most bufferSize - 3 bytes: a line
        // ended by it leaves room for the pair in the same read. Longer pieces are the cut-off
        // parts of a longer line (a piece stops one byte short when it defers a lead byte), and
        // a short piece with nothing after it is the file's last line. So a short piece with
        // more to come ended at a CR LF, and the next line is the next line of the file.
        if (length <= bufferSize - 3 && files.Eof(handle) == 0 && fileLine < std::numeric_limits<std::int32_t>::max())
            ++fileLine;
    }
    if (handle != 0) files.Close(handle);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    ForEachLine(path, kScriptLineBuffer, [&lines](const std::string& line, std::int32_t) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> fields;
    if (separator.empty()) {
        // Every position would be a separator of no length and the text would never shrink.
        if (!text.empty()) fields.push_back(text);
        return fields;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        const std::size_t end = found == std::string::npos ? text.size() : found;
        if (end > start) fields.push_back(text.substr(start, end - start));
        if (found == std::string::npos) break;
        start = found + separator.size();
    }
    return fields;
}

std::int32_t ToInt32(const std::string& field) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::size_t i = 0;
    const std::size_t n = field.size();
    while (i < n && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n' || field[i] == '\v' || field[i] == '\f' ||
                     field[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // The magnitude stops growing just past the range, so any number of digits is safe.
    std::int64_t magnitude = 0;
    for (; i < n && field[i] >= '0' && field[i] <= '9'; ++i) {
        if (magnitude <= kMax + 1) magnitude = magnitude * 10 + (field[i] - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > kMax) return static_cast<std::int32_t>(kMax);
    if (value < kMin) return static_cast<std::int32_t>(kMin);
    return static_cast<std::int32_t>(value);
}
