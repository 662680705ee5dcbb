// The "key value" lines that replay and records files are made of: LF or CR LF line ends, empty
// lines and "#" comments skipped, the key up to the first space and the value after it.
#pragma once

#include <string>

// Calls apply(key, value, number) for each line in turn (number counts every line from 1).
// apply returns "" to go on, or why the text is refused: reading then stops with that answer.
// Returns "" when every line was taken.
template <typename Apply>
std::string ReadKeyValueLines(const std::string& text, Apply apply) {
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string why =
            apply(line.substr(0, space), space == std::string::npos ? std::string() : line.substr(space + 1), number);
        if (!why.empty()) return why;
    }
    return "";
}
