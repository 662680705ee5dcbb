// A file a tool writes, with every write, the flush and the close checked: a full disk or a
// closed pipe is a failure named with the system's reason, never taken for success.
#pragma once

#include <cstdio>
#include <string>

class COutputFile {
public:
    // Opens path (UTF-8) for writing, made or emptied. Error() says why when it cannot be.
    explicit COutputFile(const std::string& path);
    // Closes the file if Close has not (a failure then goes unsaid: call Close).
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    bool IsOpen() const { return file != nullptr; }
    // Writes the bytes; after a failure nothing more is written.
    void Write(const std::string& bytes);
    // Writes printf-style text, as Write does.
    void Printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Flushes and closes the file. Returns "" when every byte reached it, else Error().
    std::string Close();
    // "" while all went well, else "<path>: <the system's reason>" for the first failure.
    std::string Error() const;

private:
    void Fail(int error);

    std::string path;
    std::FILE* file = nullptr;
    int failure = 0;  // errno of the first failure, 0 for none
};

// Flushes standard output. Returns "" when all that was printed went out, else "standard output:
// <the system's reason>" (a full disk it was sent to, a closed pipe).
std::string FlushStandardOutput();
