// What atomic file replacement does the same on every system: a file's folder and name, the
// names of the temporary files it makes, writing a whole buffer through the file calls, and
// putting the written temporary file in place.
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

// Puts a replacement in place once its temporary file is open as fd: writes data to it, flushes it
// to disk, closes it and renames it over path through ops.rename; on any failure removes it and
// leaves path as it was. code is a failure met before (then nothing is written) or 0. Returns 0,
// or the errno value of the first failure.
int CommitTemporary(const CFileOps& ops, int fd, int code, const std::string& temporary, const std::string& path,
                    const void* data, std::size_t size);

// The system's own calls CommitTemporary makes, defined beside each system's ReplaceFileAtomically:
// flushing an open file to disk and closing it (0, or the errno value), and removing a file.
int FlushTemporary(int fd);
int CloseTemporary(int fd);
void RemoveTemporary(const std::string& path);
