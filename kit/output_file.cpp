// Checked output files for the tools: stdio with the error of each call kept.
#include "kit/output_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "kit/host.h"

// Writes a file while remembering the first error, so callers can write freely and ask once at the
// end. After a failed open or write, Write and Printf do nothing, and Close or Error gives the
// path with the reason. The destructor closes a file left open but drops any error, so call Close
// to learn whether buffered bytes were written.
COutputFile::COutputFile(const std::string& path) : path(path) {
    errno = 0;
    file = OpenFile(path, "wb");
    if (!file) Fail(errno != 0 ? errno : EIO);
}

COutputFile::~COutputFile() {
    if (file) std::fclose(file);
}

void COutputFile::Fail(int error) {
    if (failure == 0) failure = error != 0 ? error : EIO;
}

void COutputFile::Write(const std::string& bytes) {
    if (!file || failure != 0 || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail(errno);
}

void COutputFile::Printf(const char* format, ...) {
    if (!file || failure != 0) return;
    char small[256];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        Fail(EINVAL);
        return;
    }
    // length leaves out the terminating zero: 255 characters fit in small, 256 need the second
    // pass.
    if (static_cast<std::size_t>(length) < sizeof small) {
        Write(std::string(small, static_cast<std::size_t>(length)));
        return;
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    // The first vsnprintf used up the argument list, so it must be started again.
    va_start(arguments, format);
    std::vsnprintf(large.data(), large.size(), format, arguments);
    va_end(arguments);
    Write(std::string(large.data(), static_cast<std::size_t>(length)));
}

std::string COutputFile::Close() {
    if (file) {
        errno = 0;
        if (std::fflush(file) != 0) Fail(errno);
        errno = 0;
        if (std::fclose(file) != 0) Fail(errno);
        file = nullptr;
    }
    return Error();
}

std::string COutputFile::Error() const { return failure == 0 ? std::string() : path + ": " + std::strerror(failure); }

// ferror also catches an earlier failed write whose errno is gone; EIO then stands in.
std::string FlushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno != 0 ? errno : EIO;
        return std::string("standard output: ") + std::strerror(error);
    }
    return "";
}
