// Reading, writing and placing settings.ini: read without blocking, written back through its
// link, never over a file that could not be read whole or that the player made read-only.
#include "shell/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kit/atomic_file.h"
#include "kit/host.h"
#include "kit/small_file.h"
#include "shell/user_places.h"

namespace {
constexpr const char* kFolderName = "tornelle";
constexpr const char* kFileName = "settings.ini";
// A settings file is a few dozen bytes; no more than this is read of one.
constexpr std::size_t kMostBytes = 64 * 1024;
// Links followed to the file they stand for, at most (as the system's own limit).
constexpr int kMostLinks = 40;

std::string SystemReason(int error) { return std::strerror(error); }

// The file a path stands for: itself, or at the end of its chain of symbolic links (which need
// not exist yet); "" for a chain that loops or runs too long.
std::string LinkTarget(const std::string& path) {
    std::filesystem::path at = PathOf(path);
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return TextOf(at);
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return "";
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return "";
}

// Reads up to kMostBytes + 1 of a regular file without blocking (a FIFO or a device answers at
// once and is not read). Fills file's state and text; a problem goes to warnings.
void ReadFile(CSettingsFile& file, std::vector<std::string>& warnings) {
    const CSmallFile read = ReadSmallFile(file.path, kMostBytes + 1);
    if (read.state == CSmallFile::State::Missing) return;  // no file yet: it is made when a setting changes
    if (read.state != CSmallFile::State::Read) {
        file.state = CSettingsFile::State::Kept;
        if (read.state == CSmallFile::State::NotRegular) {
            file.why = "is not a regular file";
            warnings.push_back(file.why + "; it is not read, and never replaced");
        } else {
            file.why = "cannot be read (" + SystemReason(read.error) + ")";
            warnings.push_back(file.why + "; its settings are not used, and it is never replaced");
        }
        return;
    }
    std::string text = read.bytes;
    file.state = CSettingsFile::State::Readable;
    if (text.size() > kMostBytes) {
        text.resize(kMostBytes);
        file.state = CSettingsFile::State::Kept;
        file.why = "is larger than 64 KiB";
        warnings.push_back(file.why + ": only its first 64 KiB are read, and it is never replaced");
    } else if (!read.writable) {
        // A file made read-only is the player's to keep as it is, whoever runs the game.
        file.state = CSettingsFile::State::Kept;
        file.why = "is read-only";
    }
    file.text = text;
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

CSettingsFile LoadSettingsFile(const std::string& path, CPlayerSettings& settings, std::vector<std::string>& warnings) {
    CSettingsFile file;
    file.path = path;
    if (path.empty()) return file;
    ReadFile(file, warnings);
    ParseSettings(file.text, settings, warnings);
    return file;
}

std::string SaveSettingsFile(CSettingsFile& file, const CPlayerSettings& from, const CPlayerSettings& to) {
    if (file.path.empty()) return std::string("has no place (") + kNoSettingsPlace + ")";
    if (file.state == CSettingsFile::State::Kept) return file.why;
    const std::string target = LinkTarget(file.path);
    if (target.empty()) return "is a link that leads nowhere (" + SystemReason(ELOOP) + ")";
    if (file.state == CSettingsFile::State::Missing) {
        std::error_code error;
        std::filesystem::create_directories(PathOf(target).parent_path(), error);
        if (error) return "cannot be made (" + error.message() + ")";
    }
    const std::string text = UpdateSettingsText(file.text, from, to);
    int error = 0;
    if (!ReplaceFileAtomically(target, text.data(), text.size(), SystemFileOps(), &error))
        return "cannot be written (" + SystemReason(error) + ")";
    file.state = CSettingsFile::State::Readable;
    file.text = text;
    return "";
}

CPlayerSettings SettingsToKeep(const CPlayerSettings& file, const CPlayerSettings& atStart, const CPlayerSettings& atEnd) {
    CPlayerSettings keep = file;
    if (atEnd.fullScreen != atStart.fullScreen) keep.fullScreen = atEnd.fullScreen;
    if (atEnd.muted != atStart.muted) keep.muted = atEnd.muted;
    if (atEnd.scale != atStart.scale) keep.scale = atEnd.scale;
    if (atEnd.scaling != atStart.scaling) keep.scaling = atEnd.scaling;
    if (atEnd.music != atStart.music) keep.music = atEnd.music;
    if (atEnd.effects != atStart.effects) keep.effects = atEnd.effects;
    if (atEnd.flash != atStart.flash) keep.flash = atEnd.flash;
    return keep;
}
