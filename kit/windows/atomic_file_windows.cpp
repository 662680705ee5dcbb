// Atomic file replacement's own calls on Windows: a uniquely named temporary file created
// exclusively, flushed (_commit), moved over the old file with MoveFileExW (replacing it, written
// through); and the removal of temporaries a killed writer left behind.
#include "kit/atomic_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "kit/host.h"
#include "kit/windows/unique_suffix.h"
#include "kit/windows/wide_text.h"

namespace {
long SystemWrite(int fd, const void* data, std::size_t size) {
    const unsigned chunk = size > 0x40000000 ? 0x40000000u : static_cast<unsigned>(size);
    return static_cast<long>(::_write(fd, data, chunk));
}

// std::rename does not replace an existing file on Windows; MoveFileExW does, in one step.
int SystemRename(const char* from, const char* to) {
    if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = ErrnoOf(GetLastError());
    return -1;
}

}  // namespace

int FlushTemporary(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }
int CloseTemporary(int fd) { return ::_close(fd) == 0 ? 0 : errno; }
void RemoveTemporary(const std::string& path) { DeleteFileW(Widen(path).c_str()); }

const CFileOps& SystemFileOps() {
    static const CFileOps ops{SystemWrite, SystemRename};
    return ops;
}

int RemoveStale(const std::string& folder, const std::string& prefix, bool folders, long olderThan) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(PathOf(folder), error);
    if (error) return 0;
    // Links are never followed: Windows has no owner to check, so only the kind and age count.
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : entries) {
        if (!IsMadeFrom(entry.path().filename().u8string(), prefix)) continue;
        const fs::file_status status = entry.symlink_status(error);
        if (error || !(folders ? fs::is_directory(status) : fs::is_regular_file(status))) continue;
        const fs::file_time_type changed = fs::last_write_time(entry.path(), error);
        if (error || fs::file_time_type::clock::now() - changed <= std::chrono::seconds(olderThan)) continue;
        stale.push_back(entry.path());
    }
    int removed = 0;
    for (const fs::path& path : stale) {
        if (folders)
            fs::remove_all(path, error);
        else
            fs::remove(path, error);
        if (!error) ++removed;
    }
    return removed;
}

int OpenTemporary(const std::string& path, std::string& temporary, int& fd) {
    // Windows refuses to move a file over a read-only one; Wine, run as a user who may write the
    // folder, does not. Refused here, so a read-only file is kept on both.
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
    // Created exclusively: a name that exists in any form is never opened, and each writer gets
    // a file no other writer knows.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + UniqueSuffix(attempt);
        const errno_t opened =
            ::_wsopen_s(&fd, Widen(temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _SH_DENYNO, _S_IREAD | _S_IWRITE);
        if (opened == 0) return 0;
        fd = -1;
        if (opened != EEXIST) return opened;
    }
    return EEXIST;
}

// MOVEFILE_WRITE_THROUGH has made the move durable before it returned.
void SyncFolderOf(const std::string&) {}
