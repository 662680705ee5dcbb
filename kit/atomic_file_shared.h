// What atomic file replacement does the same on every system (file and temporary names, the write
// loop, the replacement's steps) and the few calls each system gives it.
#pragma once

#include <cstddef>
#include <string>

// The folder a file path names its file in: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);
// The file's own name: what follows the last '/'.
std::string NameOf(const std::string& path);
// True for a name made from prefix + "XXXXXX" as mkostemp or mkdtemp make them: six letters or
// digits.
bool IsMadeFrom(const std::string& entry, const std::string& prefix);

struct CFileOps;
// Writes all of data to fd through ops.write, again after a partial write or an interruption:
// 0, or the errno value of the failure (EIO when the call set none).
int WriteWhole(const CFileOps& ops, int fd, const void* data, std::size_t size);

// Each system's own calls, defined in kit/atomic_file.cpp (POSIX) or
// kit/windows/atomic_file_windows.cpp, which ReplaceFileAtomically makes in this order.
// Creates path's temporary file exclusively ("<path>.tmp-" and six letters or digits, never
// through a link or over another writer's file) and opens it for writing, with the permissions
// the replacement is to have: 0 with its name and descriptor, or the errno value, nothing left.
int OpenTemporary(const std::string& path, std::string& temporary, int& fd);
// Flushes an open file to disk; closes it: 0, or the errno value.
int FlushTemporary(int fd);
int CloseTemporary(int fd);
// Removes a file by name, quietly.
void RemoveTemporary(const std::string& path);
// Makes a rename in path's folder durable where the system needs more than the file's flush.
void SyncFolderOf(const std::string& path);
