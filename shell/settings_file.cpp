// Reading, writing and placing settings.ini.
#include "shell/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/atomic_file.h"
#include "kit/kit.h"

namespace {
constexpr const char* kFolderName = "tornelle";
constexpr const char* kFileName = "settings.ini";
// A settings file is a few dozen bytes; no more than this is read of one.
constexpr std::size_t kMostBytes = 64 * 1024;

std::string Trim(const std::string& text) {
    const char* spaces = " \t\r";
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

bool ParseBool(const std::string& text, bool& value) {
    for (const char* yes : {"1", "true", "yes", "on"})
        if (text == yes) {
            value = true;
            return true;
        }
    for (const char* no : {"0", "false", "no", "off"})
        if (text == no) {
            value = false;
            return true;
        }
    return false;
}

// Applies one key and value; "" when it did, else why not.
std::string ApplySetting(const std::string& key, const std::string& value, CPlayerSettings& settings) {
    if (key == "fullscreen") return ParseBool(value, settings.fullScreen) ? "" : "fullscreen takes true or false";
    if (key == "mute") return ParseBool(value, settings.muted) ? "" : "mute takes true or false";
    if (key == "flash") return ParseFlash(value, settings.flash) ? "" : "flash takes full, soft or off";
    if (key == "scale") {
        if (value == "auto") {
            settings.scale = 0;
            return "";
        }
        return ParseScale(value, settings.scale) ? "" : "scale takes auto or a whole number from 1 to " +
                                                            std::to_string(kMaxWindowScale);
    }
    return "unknown key \"" + key + "\"";
}
}  // namespace

std::string SettingsFilePath(const char* xdgConfigHome, const char* home) {
    std::string folder;
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        folder = xdgConfigHome;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.config";
    else
        return "";
    return folder + "/" + kFolderName + "/" + kFileName;
}

std::string SettingsFilePath() { return SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

void ParseSettings(const std::string& text, CPlayerSettings& settings, std::vector<std::string>& warnings) {
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::size_t equals = line.find('=');
        const std::string why = equals == std::string::npos
                                    ? "not key=value"
                                    : ApplySetting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings);
        if (!why.empty())
            warnings.push_back("line " + std::to_string(number) + " (\"" + line + "\"): " + why + "; ignored");
    }
}

std::string FormatSettings(const CPlayerSettings& settings) {
    return std::string("# Tornelle's settings, kept between runs.\n") +
           "fullscreen=" + (settings.fullScreen ? "true" : "false") + "\n" +
           "scale=" + (settings.scale >= 1 ? std::to_string(settings.scale) : std::string("auto")) + "\n" +
           "mute=" + (settings.muted ? "true" : "false") + "\n" +
           "flash=" + FlashName(settings.flash) + "\n";
}

void LoadSettingsFile(const std::string& path, CPlayerSettings& settings, std::vector<std::string>& warnings) {
    if (path.empty()) return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno != ENOENT) warnings.push_back(std::string("cannot read it: ") + std::strerror(errno));
        return;
    }
    std::string text(kMostBytes, '\0');
    text.resize(std::fread(&text[0], 1, text.size(), file));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        warnings.push_back("cannot read it");  // a folder, say
        return;
    }
    ParseSettings(text, settings, warnings);
}

bool SaveSettingsFile(const std::string& path, const CPlayerSettings& settings) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return false;
    const std::string text = FormatSettings(settings);
    return ReplaceFileAtomically(path, text.data(), text.size());
}

CPlayerSettings SettingsToKeep(const CPlayerSettings& file, const CPlayerSettings& atStart, const CPlayerSettings& atEnd) {
    CPlayerSettings keep = file;
    if (atEnd.fullScreen != atStart.fullScreen) keep.fullScreen = atEnd.fullScreen;
    if (atEnd.muted != atStart.muted) keep.muted = atEnd.muted;
    if (atEnd.scale != atStart.scale) keep.scale = atEnd.scale;
    return keep;
}
