// Replacing a small file so that a crash or a failed write never leaves it half written.
#pragma once

#include <cstddef>
#include <string>

// The system calls the replacement goes through; tests swap in failing ones.
struct CFileOps {
    // As POSIX write(2) and rename(2).
    long (*write)(int fd, const void* data, std::size_t size);
    int (*rename)(const char* from, const char* to);
};

// The real system calls.
const CFileOps& SystemFileOps();

// Writes bytes to "<path>.tmp" in the same folder, flushes it to disk, renames it over path and
// flushes the folder. Returns false on any failure, leaving path as it was and no temporary file.
bool ReplaceFileAtomically(const std::string& path, const void* data, std::size_t size,
                           const CFileOps& ops = SystemFileOps());
