// An exclusive lock between programs on a lock file, taken without ever blocking for longer than
// asked: two games finishing at once enter their scores one after the other. kit/file_lock.cpp
// (flock) is the POSIX side, kit/windows/file_lock_windows.cpp (LockFileEx) the Windows one.
#pragma once

#include <cstdint>
#include <string>

class CFileLock {
public:
    // Locks lockFile, making it when missing (opened for reading only, so a lock file the player
    // cannot write still serves), waiting up to waitMs milliseconds for another holder. On POSIX
    // systems, where no such file can be used (a folder, a link or anything else in its place, or
    // a folder where none can be made), the folder is locked instead, which every game sees the
    // same way. The lock is released when this object goes.
    CFileLock(const std::string& lockFile, const std::string& folder, std::int32_t waitMs);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Whether the lock is held.
    bool Held() const { return held; }
    // Why not: "is locked by another game (<lockFile>) for more than N s" or
    // "cannot be locked (<the system's reason>)"; "" while held.
    const std::string& Why() const { return reason; }

private:
    static constexpr int kPollMs = 20;
    // The reason when another game held the lock for all of waitMs, in whole seconds rounded up.
    static std::string HeldByAnother(const std::string& lockFile, std::int32_t waitMs) {
        return "is locked by another game (" + lockFile + ") for more than " + std::to_string((waitMs + 999) / 1000) +
               " s";
    }
    // The descriptor (POSIX) or handle (Windows) that holds the lock; -1 when none.
    std::intptr_t lock = -1;
    bool held = false;
    std::string reason;
};
