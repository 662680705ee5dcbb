// Atomic file replacement's own calls on POSIX systems: the temporary file made by mkostemp, fsync,
// the folder's fsync after the rename; and the removal of temporaries a killed writer left behind.
#include "kit/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {
long SystemWrite(int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); }
int SystemRename(const char* from, const char* to) { return std::rename(from, to); }

// The mode for the new file: that of the regular file it replaces, else what a file created
// with 0644 would get (the umask can only be read by setting it); always readable and writable
// by its owner either way: a umask that forbids even that (Emscripten's C library starts with
// 0777) would leave a file the game then takes for read-only.
mode_t ReplacementMode(const std::string& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        return static_cast<mode_t>((old.st_mode & 07777) | 0600);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>((0644 & ~mask) | 0600);
}
}  // namespace

int FlushTemporary(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }
int CloseTemporary(int fd) { return ::close(fd) == 0 ? 0 : errno; }
void RemoveTemporary(const std::string& path) { ::unlink(path.c_str()); }

const CFileOps& SystemFileOps() {
    static const CFileOps ops{SystemWrite, SystemRename};
    return ops;
}

int RemoveStale(const std::string& folder, const std::string& prefix, bool folders, long olderThan) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsMadeFrom(entry->d_name, prefix)) continue;
        const std::string candidate = folder + "/" + entry->d_name;
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
        if (!(folders ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) || now - info.st_mtime <= olderThan) continue;
        std::error_code error;  // a folder's links are removed, never followed
        if (folders) std::filesystem::remove_all(candidate, error);
        if (folders ? !error : ::unlink(candidate.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

int OpenTemporary(const std::string& path, std::string& temporary, int& fd) {
    // mkostemp opens with O_CREAT | O_EXCL: a name that exists in any form, a link included,
    // is never opened, and each writer gets a file no other writer knows.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const mode_t mode = ReplacementMode(path);
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    temporary = name.data();
    if (::fchmod(fd, mode) == 0) return 0;
    const int code = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return code;
}

void SyncFolderOf(const std::string& path) {
    // The rename itself is only durable once the folder is on disk.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}
