// Reading, writing and placing settings.ini: read without blocking, written back through its
// link, never over a file that could not be read whole or that the player made read-only.
#include "shell/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kit/atomic_file.h"
#include "kit/file_lock.h"
#include "kit/host.h"
#include "kit/small_file.h"
#include "shell/settings_table.h"
#include "shell/user_places.h"

namespace {
constexpr const char* kFolderName = "tornelle";
constexpr const char* kFileName = "settings.ini";
// A settings file is a few dozen bytes; no more than this is read of one.
constexpr std::size_t kMostBytes = 64 * 1024;
// How long a write waits for another game writing the file, in milliseconds.
constexpr std::int32_t kLockWaitMs = 3000;

std::string SystemReason(int error) { return std::strerror(error); }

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
    // Another game writing the file at the same moment goes first or after, never in between.
    const CFileLock lock(target + ".lock", TextOf(PathOf(target).parent_path()), kLockWaitMs);
    if (!lock.Held()) return lock.Why();
    // The file as it is now: a line the player added while the game ran, or another game's
    // change to another setting, stays as it is; only the settings this run changed are written.
    CSettingsFile now;
    now.path = file.path;
    std::vector<std::string> unused;
    ReadFile(now, unused);
    if (now.state == CSettingsFile::State::Kept) {
        file.state = now.state;
        file.why = now.why;
        return file.why;
    }
    const std::string text = UpdateSettingsText(now.text, from, to);
    int error = 0;
    if (!ReplaceFileAtomically(target, text.data(), text.size(), SystemFileOps(), &error))
        return "cannot be written (" + SystemReason(error) + ")";
    file.state = CSettingsFile::State::Readable;
    file.text = text;
    return "";
}

CPlayerSettings SettingsToKeep(const CPlayerSettings& file, const CPlayerSettings& atStart,
                               const CPlayerSettings& atEnd) {
    CPlayerSettings keep = file;
    for (const CSettingRow& row : SettingRows()) {
        const std::string value = row.write(atEnd);
        if (value != row.write(atStart)) row.read(value, keep);
    }
    return keep;
}
