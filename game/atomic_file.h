// Replacing a small file so that a crash, a failed write or another program writing the same file
// never leaves it half written.
#pragma once

#include <cstddef>
#include <string>

// The system calls the replacement goes through; tests swap in failing or interleaving ones.
struct CFileOps {
    // As POSIX write(2) and rename(2).
    long (*write)(int fd, const void* data, std::size_t size);
    int (*rename)(const char* from, const char* to);
};

// The real system calls.
const CFileOps& SystemFileOps();

// Writes bytes to a new temporary file beside path, with a name of its own ("<path>.tmp-XXXXXX",
// created exclusively, so never through a link or over another writer's file), flushes it to
// disk, renames it over path and flushes the folder. The file gets mode 0644 less the umask (its
// owner always keeps reading and writing).
// Returns false on any failure, leaving path as it was and removing its own temporary file; no
// other file is touched.
bool ReplaceFileAtomically(const std::string& path, const void* data, std::size_t size,
                           const CFileOps& ops = SystemFileOps());
