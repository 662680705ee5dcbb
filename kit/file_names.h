// What atomic file replacement does the same on every system: a file's folder and name, the
// names of the temporary files it makes, and writing a whole buffer through the file calls.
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
