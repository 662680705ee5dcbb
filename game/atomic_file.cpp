// Atomic file replacement: a uniquely named temporary file, fsync, rename, fsync of the folder.
#include "game/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
long SystemWrite(int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); }
int SystemRename(const char* from, const char* to) { return std::rename(from, to); }

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a file created with 0644 would get (the umask can only be read by setting it), but
// always readable and writable by its owner: a umask that forbids even that (Emscripten's C
// library starts with 0777) would leave a file the game then takes for read-only.
mode_t CreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>((0644 & ~mask) | 0600);
}
}  // namespace

const CFileOps& SystemFileOps() {
    static const CFileOps ops{SystemWrite, SystemRename};
    return ops;
}

bool ReplaceFileAtomically(const std::string& path, const void* data, std::size_t size, const CFileOps& ops) {
    // mkostemp opens with O_CREAT | O_EXCL: a name that exists in any form, a link included,
    // is never opened, and each writer gets a file no other writer knows.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const std::string temporary(name.data());
    bool ok = ::fchmod(fd, CreationMode()) == 0;
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (ok && written < size) {
        long n = ops.write(fd, bytes + written, size - written);
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ops.rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is on disk.
    int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
