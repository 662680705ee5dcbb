// The lock between programs on Windows: LockFileEx on the lock file, polled until a deadline.
// Windows cannot lock a folder, so a lock file that cannot be used leaves the lock untaken.
#include "kit/file_lock.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "kit/windows/wide_text.h"

CFileLock::CFileLock(const std::string& lockFile, const std::string& folder, std::int32_t waitMs) {
    (void)folder;
    const HANDLE handle =
        CreateFileW(Widen(lockFile).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = "cannot be locked (" + std::string(std::strerror(ErrnoOf(GetLastError()))) + ")";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        OVERLAPPED at = {};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) break;
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
            reason = error == ERROR_LOCK_VIOLATION
                         ? HeldByAnother(lockFile, waitMs)
                         : "cannot be locked (" + std::string(std::strerror(ErrnoOf(error))) + ")";
            CloseHandle(handle);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    lock = reinterpret_cast<std::intptr_t>(handle);
    held = true;
}

CFileLock::~CFileLock() {
    if (held) CloseHandle(reinterpret_cast<HANDLE>(lock));  // closing releases the lock
}
