// Shift-JIS (code page 932) to UTF-8 conversion for the kit's text drawing and message box:
// the game's strings stay Shift-JIS bytes and are converted only at the kit's edge.
#pragma once

#include <string>

class CSjisConverter {
public:
    CSjisConverter();
    ~CSjisConverter();
    CSjisConverter(const CSjisConverter&) = delete;
    CSjisConverter& operator=(const CSjisConverter&) = delete;

    // Converts Shift-JIS bytes to UTF-8. A byte or pair that does not convert becomes one
    // U+FFFD replacement character and the rest of the text is converted as usual.
    std::string ToUtf8(const std::string& sjis) const;
    // The offset of the first byte or pair that does not convert, std::string::npos when every
    // one does.
    std::size_t FirstBadByte(const std::string& sjis) const;

private:
    // Converts into out (when given), replacing what does not convert; returns the offset of the
    // first byte that did not, std::string::npos when every one did. Without out it stops there.
    std::size_t Convert(const std::string& sjis, std::string* out) const;

    // The iconv descriptor, or nullptr when iconv has no CP932 (and always in the browser
    // build, which converts through CSjisTable).
    [[maybe_unused]] void* descriptor;
};
