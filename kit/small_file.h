// Reading a small file (a score table, a settings file) without ever blocking on it: a FIFO or
// a device answers at once and is not read. kit/small_file.cpp is the POSIX side,
// kit/windows/small_file_windows.cpp the Windows one.
#pragma once

#include <cstddef>
#include <string>

struct CSmallFile {
    // Missing: nothing at the path; Read: a regular file, bytes holds its start; NotRegular: a
    // folder, FIFO, device or anything else (not read); Failed: it could not be opened or read.
    enum class State { Missing, Read, NotRegular, Failed } state = State::Missing;
    std::string bytes;      // Read: the file's first bytes, at most the number asked for
    bool writable = false;  // Read: the file is not read-only and this user may write it
    int error = 0;          // Failed: the errno value of the failure
};

// Reads at most mostBytes of the file at path (UTF-8).
CSmallFile ReadSmallFile(const std::string& path, std::size_t mostBytes);
