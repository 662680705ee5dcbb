// UTF-8 and Windows' UTF-16 strings, and Windows error codes as the C library's errno values, so
// that messages and the callers' checks (ENOENT, EACCES, ENOSPC) are those of the POSIX side.
#pragma once

#include <string>

// UTF-16 from UTF-8 (invalid sequences become U+FFFD).
std::wstring Widen(const std::string& utf8);
// UTF-8 from UTF-16.
std::string Narrow(const std::wstring& wide);
// The errno value nearest to a GetLastError() code; EIO for codes without one.
int ErrnoOf(unsigned long windowsError);
