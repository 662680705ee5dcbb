// The press list: parsing and the buttons of each frame.
#include "shell/press_script.h"

#include <cerrno>
#include <cstdlib>

#include "kit/kit.h"

bool CPressScript::Parse(const std::string& list) {
    std::set<int> parsed;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) {
            char* end = nullptr;
            errno = 0;
            const long long frame = std::strtoll(item.c_str(), &end, 10);
            if (errno != 0 || end == item.c_str() || *end != '\0' || frame < 1 || frame > 100000000) return false;
            parsed.insert(static_cast<int>(frame));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    frames = std::move(parsed);
    return true;
}

int CPressScript::ButtonsAt(int frame) const { return frames.count(frame) ? kMouseLeft : 0; }
