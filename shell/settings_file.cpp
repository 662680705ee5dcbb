// Reading, writing and placing settings.ini: read without blocking, written back through its
// link, never over a file that could not be read whole or that the player made read-only.
#include "shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kit/atomic_file.h"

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
    std::filesystem::path at = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at.string();
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return "";
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return "";
}

// Reads up to kMostBytes + 1 of a regular file without blocking (a FIFO or a device answers at
// once and is not read). Fills file's state and text; a problem goes to warnings.
void ReadFile(CSettingsFile& file, std::vector<std::string>& warnings) {
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;  // no file yet: it is made when a setting changes
        file.state = CSettingsFile::State::Kept;
        file.why = "cannot be read (" + SystemReason(errno) + ")";
        warnings.push_back(file.why + "; its settings are not used, and it is never replaced");
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.state = CSettingsFile::State::Kept;
        file.why = "is not a regular file";
        warnings.push_back(file.why + "; it is not read, and never replaced");
        return;
    }
    std::string text(kMostBytes + 1, '\0');
    std::size_t got = 0;
    int error = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error != 0) {
        file.state = CSettingsFile::State::Kept;
        file.why = "cannot be read (" + SystemReason(error) + ")";
        warnings.push_back(file.why + "; its settings are not used, and it is never replaced");
        return;
    }
    text.resize(got);
    file.state = CSettingsFile::State::Readable;
    if (got > kMostBytes) {
        text.resize(kMostBytes);
        file.state = CSettingsFile::State::Kept;
        file.why = "is larger than 64 KiB";
        warnings.push_back(file.why + ": only its first 64 KiB are read, and it is never replaced");
    } else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.path.c_str(), W_OK) != 0) {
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

std::string SettingsFilePath() { return SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

CSettingsFile LoadSettingsFile(const std::string& path, CPlayerSettings& settings, std::vector<std::string>& warnings) {
    CSettingsFile file;
    file.path = path;
    if (path.empty()) return file;
    ReadFile(file, warnings);
    ParseSettings(file.text, settings, warnings);
    return file;
}

std::string SaveSettingsFile(CSettingsFile& file, const CPlayerSettings& from, const CPlayerSettings& to) {
    if (file.path.empty()) return "has no place (neither XDG_CONFIG_HOME nor HOME is set)";
    if (file.state == CSettingsFile::State::Kept) return file.why;
    const std::string target = LinkTarget(file.path);
    if (target.empty()) return "is a link that leads nowhere (" + SystemReason(ELOOP) + ")";
    if (file.state == CSettingsFile::State::Missing) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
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
    return keep;
}
