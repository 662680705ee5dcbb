// The settings file's lines: parsing, a new file's text, changed settings written in place.
#include "shell/settings_text.h"

#include <cstdio>

#include "kit/host_kit.h"
#include "kit/utf8.h"
#include "shell/settings_table.h"

namespace {
// Warnings named one by one before the rest are only counted.
constexpr std::size_t kMostWarnings = 10;

std::string Trim(const std::string& text) {
    const char* spaces = " \t\r";
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// Applies one key and value; "" when it did, else why not.
std::string ApplySetting(const std::string& key, const std::string& value, CPlayerSettings& settings) {
    const CSettingRow* row = FindSetting(key);
    if (!row) return "unknown key \"" + PrintableBytes(key, 40) + "\"";
    const std::string why = row->read(value, settings);
    return why.empty() ? why : key + " " + why;
}

// The key of a line ("" for a comment or a line without =), as ParseSettings reads it, and
// whether its value is one the key takes.
std::string KeyOf(const std::string& line, bool* understood = nullptr) {
    const std::string trimmed = Trim(WithoutLineEnd(line));
    if (understood) *understood = false;
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') return "";
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos) return "";
    const std::string key = Trim(trimmed.substr(0, equals));
    CPlayerSettings scratch;
    if (understood) *understood = ApplySetting(key, Trim(trimmed.substr(equals + 1)), scratch).empty();
    return key;
}

// The line end a new line takes in text: the file's own (CR LF, CR or LF, the first one seen),
// LF in a file without one.
std::string LineEndOf(const std::string& text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos || text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}
}  // namespace

std::vector<std::string> SplitLinesKeepingEnds(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        } else {
            end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        }
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string WithoutLineEnd(const std::string& line) {
    std::size_t body = line.size();
    while (body > 0 && (line[body - 1] == '\n' || line[body - 1] == '\r')) --body;
    return line.substr(0, body);
}

std::string PrintableBytes(const std::string& bytes, std::size_t most) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (i >= most) return out + "...";
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++i;
        } else if (byte == '\t') {
            out += "\\t";
            ++i;
        } else if (const std::size_t length = byte >= 0x80 ? Utf8Length(bytes, i) : 0) {
            out += bytes.substr(i, length);
            i += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
            ++i;
        }
    }
    return out;
}

void ParseSettings(const std::string& text, CPlayerSettings& settings, std::vector<std::string>& warnings) {
    std::size_t ignored = 0;
    int number = 0;
    for (const std::string& withEnd : SplitLinesKeepingEnds(text)) {
        ++number;
        const std::string line = Trim(WithoutLineEnd(withEnd));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::size_t equals = line.find('=');
        std::string why = equals == std::string::npos
                              ? "not key=value"
                              : ApplySetting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings);
        if (why.empty()) continue;
        if (line.find('\0') != std::string::npos) why = "holds a NUL byte; " + why;
        if (++ignored <= kMostWarnings)
            warnings.push_back("line " + std::to_string(number) + " (\"" + PrintableBytes(line) + "\"): " + why +
                               "; ignored");
    }
    if (ignored > kMostWarnings)
        warnings.push_back("and " + std::to_string(ignored - kMostWarnings) + " more lines not understood; ignored");
}

std::string FormatSettings(const CPlayerSettings& settings) {
    std::string text = "# Tornelle's settings, kept between runs.\n";
    for (const CSettingRow& row : SettingRows()) text += std::string(row.key) + "=" + row.write(settings) + "\n";
    return text;
}

std::string UpdateSettingsText(const std::string& text, const CPlayerSettings& from, const CPlayerSettings& to) {
    if (text.empty()) return FormatSettings(to);
    // The lines with their endings, so that what is kept is kept byte for byte.
    std::vector<std::string> lines = SplitLinesKeepingEnds(text);
    const std::string newline = LineEndOf(text);
    for (const CSettingRow& row : SettingRows()) {
        const std::string value = row.write(to);
        if (value == row.write(from)) continue;
        const std::string line = std::string(row.key) + "=" + value;
        // The last line of the key is the one that counts when the file is read. One the game
        // did not understand stays as the player wrote it: the new line goes after it.
        std::size_t last = lines.size();
        bool understood = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bool good = false;
            if (KeyOf(lines[i], &good) != row.key) continue;
            last = i;
            understood = good;
        }
        if (last < lines.size() && understood) {
            lines[last] = line + lines[last].substr(WithoutLineEnd(lines[last]).size());
        } else {
            const char end = lines.empty() ? '\n' : lines.back().back();
            if (!lines.empty() && end != '\n' && end != '\r') lines.back() += newline;
            lines.push_back(line + newline);
        }
    }
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}
