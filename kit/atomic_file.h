// Replacing a small file so that a crash, a failed write or another program writing the same file
// never leaves it half written, and clearing away the temporary files a killed writer left.
#pragma once

#include <cstddef>
#include <string>

#include "kit/atomic_file_shared.h"

// The system calls the replacement goes through; tests swap in failing or interleaving ones.
struct CFileOps {
    // As POSIX write(2) and rename(2).
    long (*write)(int fd, const void* data, std::size_t size);
    int (*rename)(const char* from, const char* to);
};

// The real system calls.
const CFileOps& SystemFileOps();

// The file a path stands for: itself, or the end of its chain of symbolic links (which need not
// exist yet); "" for a chain that loops or runs past kMostLinks.
std::string LinkTarget(const std::string& path);
// Links followed to the file they stand for, at most (as the system's own limit).
constexpr int kMostLinks = 40;

// Writes bytes to a new temporary file beside path, with a name of its own ("<path>.tmp-XXXXXX",
// created exclusively, so never through a link or over another writer's file), flushes it to
// disk, renames it over path and flushes the folder. Where path is a symbolic link, the file it
// stands for (LinkTarget) is the one replaced, the link kept; a link that loops fails with ELOOP. The file keeps the permissions of the one it
// replaces, or gets 0644 less the umask when new (its owner always keeps reading and writing).
// Returns false on any failure, leaving path as it was and removing its own temporary file; no
// other file is touched. Then *error, when given, is the failing call's errno.
// Before writing, removes this path's temporary files that a killed writer left (see below).
bool ReplaceFileAtomically(const std::string& path, const void* data, std::size_t size,
                           const CFileOps& ops = SystemFileOps(), int* error = nullptr);

// Seconds after which a temporary file of ReplaceFileAtomically is taken for a killed writer's:
// a live writer keeps its own for a moment only, so another instance's is never touched.
constexpr long kStaleTemporarySeconds = 10 * 60;

// Removes "<path>.tmp-XXXXXX" files beside path (six letters or digits, as the replacement names
// them) that are regular files of this user, untouched for more than olderThan seconds. Anything
// else by such a name (a link, a folder, another user's file, a fresh file) is left alone.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, long olderThan = kStaleTemporarySeconds);
// The same for what mkostemp or mkdtemp made in folder from prefix + "XXXXXX": regular files, or
// with folders set folders (removed with what they hold, links removed and never followed).
int RemoveStale(const std::string& folder, const std::string& prefix, bool folders,
                long olderThan = kStaleTemporarySeconds);
