// Small files on Windows: opened by their wide name, read only when they are disk files (a
// folder, a pipe or a device such as NUL or CON is not).
#include "kit/small_file.h"

#include <windows.h>

#include "kit/windows/wide_text.h"

CSmallFile ReadSmallFile(const std::string& path, std::size_t mostBytes) {
    CSmallFile file;
    const std::wstring name = Widen(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.state = CSmallFile::State::NotRegular;
        return file;
    }
    // Shared every way, so that another game replacing or reading the file is never stopped.
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = ErrnoOf(GetLastError());
        if (error == ENOENT) return file;
        file.state = CSmallFile::State::Failed;
        file.error = error;
        return file;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        file.state = CSmallFile::State::NotRegular;
        return file;
    }
    std::string bytes(mostBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t want = bytes.size() - got;
        DWORD n = 0;
        if (!ReadFile(handle, &bytes[got], want > 0x10000000 ? 0x10000000 : static_cast<DWORD>(want), &n, nullptr)) {
            file.state = CSmallFile::State::Failed;
            file.error = ErrnoOf(GetLastError());
            break;
        }
        if (n == 0) break;
        got += n;
    }
    CloseHandle(handle);
    if (file.state == CSmallFile::State::Failed) return file;
    bytes.resize(got);
    file.state = CSmallFile::State::Read;
    file.bytes = std::move(bytes);
    // A file the player made read-only is theirs to keep as it is.
    file.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return file;
}
