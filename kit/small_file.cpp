// Small files on POSIX systems: opened non-blocking, read only when fstat says regular.
#include "kit/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CSmallFile ReadSmallFile(const std::string& path, std::size_t mostBytes) {
    CSmallFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return file;
        file.state = CSmallFile::State::Failed;
        file.error = errno;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.state = CSmallFile::State::NotRegular;
        return file;
    }
    std::string bytes(mostBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.state = CSmallFile::State::Failed;
            file.error = errno;
        }
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (file.state == CSmallFile::State::Failed) return file;
    bytes.resize(got);
    file.state = CSmallFile::State::Read;
    file.bytes = std::move(bytes);
    // A file the player made read-only (no write bit for anyone) is theirs to keep as it is,
    // whoever runs the game.
    file.writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
    return file;
}
