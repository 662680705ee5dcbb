// Atomic file replacement, the same on every system: the names, the write loop and the steps, each
// system giving its own calls (OpenTemporary and the rest, beside its RemoveStale).
#include "kit/atomic_file_shared.h"

#include <cerrno>
#include <filesystem>

#include "kit/atomic_file.h"
#include "kit/host.h"

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsMadeFrom(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

namespace {
// Writes data to the open temporary file, flushes and closes it and renames it over path; on any
// failure removes it, path left as it was. 0, or the errno value of the first failure.
int CommitTemporary(const CFileOps& ops, int fd, const std::string& temporary, const std::string& path,
                    const void* data, std::size_t size) {
    int code = WriteWhole(ops, fd, data, size);
    if (code == 0) code = FlushTemporary(fd);
    const int closed = CloseTemporary(fd);
    if (code == 0) code = closed;
    if (code == 0) {
        errno = 0;
        if (ops.rename(temporary.c_str(), path.c_str()) != 0) code = errno != 0 ? errno : EIO;
    }
    if (code != 0) RemoveTemporary(temporary);
    return code;
}
}  // namespace

int WriteWhole(const CFileOps& ops, int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        errno = 0;
        const long n = ops.write(fd, bytes + written, size - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return errno != 0 ? errno : EIO;
    }
    return 0;
}

int RemoveStaleTemporaries(const std::string& path, long olderThan) {
    return RemoveStale(FolderOf(path), NameOf(path) + ".tmp-", false, olderThan);
}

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

bool ReplaceFileAtomically(const std::string& linkOrPath, const void* data, std::size_t size, const CFileOps& ops,
                           int* error) {
    // A link is written through: the file it stands for is replaced, the link stays.
    const std::string path = LinkTarget(linkOrPath);
    if (path.empty()) {
        if (error) *error = ELOOP;
        return false;
    }
    RemoveStaleTemporaries(path);
    std::string temporary;
    int fd = -1;
    int code = OpenTemporary(path, temporary, fd);
    if (code == 0) code = CommitTemporary(ops, fd, temporary, path, data, size);
    if (code != 0) {
        if (error) *error = code;
        return false;
    }
    SyncFolderOf(path);
    return true;
}
