// The lock between programs on POSIX systems: flock on the lock file (or on its folder), polled
// until a deadline so that the caller and its signals are never blocked for longer.
#include "kit/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

CFileLock::CFileLock(const std::string& lockFile, const std::string& folder, std::int32_t waitMs) {
    int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot be locked (" + std::string(std::strerror(errno)) + ")";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            reason = errno == EWOULDBLOCK || errno == EINTR
                         ? HeldByAnother(lockFile, waitMs)
                         : "cannot be locked (" + std::string(std::strerror(errno)) + ")";
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    lock = fd;
    held = true;
}

CFileLock::~CFileLock() {
    if (lock >= 0) ::close(static_cast<int>(lock));  // closing releases the lock
}
