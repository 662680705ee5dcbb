// File and temporary names, the write loop and the commit of the temporary file, shared by the
// POSIX and the Windows file replacement.
#include "kit/file_names.h"

#include <cerrno>

#include "kit/atomic_file.h"

// Cuts paths at the last '/' and carries a replacement from an open descriptor to the renamed
// file. CommitTemporary goes through WriteWhole, flush, close and rename in that order, so the new
// bytes are flushed before path names them. Failures travel as errno values, 0 meaning none, and a
// later step never overwrites an earlier one's code.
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
    // The exact length keeps the loop to six characters: prefix "a.tmp-" admits only 12-character
    // names.
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

int WriteWhole(const CFileOps& ops, int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        errno = 0;
        const long n = ops.write(fd, bytes + written, size - written);
        // A return of 0 ends the loop as a failure, since retrying might never advance.
        if (n > 0) written += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR)) return errno != 0 ? errno : EIO;
    }
    return 0;
}

int CommitTemporary(const CFileOps& ops, int fd, int code, const std::string& temporary, const std::string& path,
                    const void* data, std::size_t size) {
    if (code == 0) code = WriteWhole(ops, fd, data, size);
    if (code == 0) code = FlushTemporary(fd);
    // Closed even after a failure, so the descriptor never leaks.
    const int closed = CloseTemporary(fd);
    if (code == 0) code = closed;
    if (code == 0) {
        errno = 0;
        if (ops.rename(temporary.c_str(), path.c_str()) != 0) code = errno != 0 ? errno : EIO;
    }
    if (code != 0) RemoveTemporary(temporary);
    return code;
}

int RemoveStaleTemporaries(const std::string& path, long olderThan) {
    // For "/a/b.txt" this searches "/a" for "b.txt.tmp-" plus six characters.
    return RemoveStale(FolderOf(path), NameOf(path) + ".tmp-", false, olderThan);
}
