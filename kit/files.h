// The kit's file layer: reading content files whole into memory and handing them out through
// small integer handles, with the line reader that the game's text formats rest on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CFileLayer {
public:
    // Archive lookup settings, kept for the archive reader: on/off, the archive file extension
    // (without the dot) and the key string.
    void SetArchiveLookup(bool on) { archiveLookup = on; }
    void SetArchiveExtension(const std::string& extension) { archiveExtension = extension; }
    void SetArchiveKey(const std::string& key) { archiveKey = key; }

    // Reads a whole file into bytes. Returns false (bytes emptied) when it cannot be read.
    bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) const;
    // The size of a file in bytes, or -1 when it cannot be read.
    std::int64_t Size(const std::string& path) const;
    // Opens a file for reading. Returns a handle above 0, or 0 when it cannot be opened.
    int Open(const std::string& path);
    // Reads up to size bytes into buffer. Returns the count read (0 at the end), -1 for a bad handle.
    std::int64_t Read(void* buffer, std::int64_t size, int handle);
    // Reads one line into buffer (of size bytes) and zero-terminates it. A line ends at CR LF,
    // which is consumed and not stored; a lone CR or LF is an ordinary byte. At most size - 1
    // bytes are read at once, so a longer line arrives in pieces; a Shift-JIS lead byte that
    // would end a piece is left for the next read. Returns the line's length, -1 at the end of
    // the file or for a bad handle or a buffer under 2 bytes.
    int ReadLine(char* buffer, int size, int handle);
    // 1 at the end of the file, 0 before it, -1 for a handle that is not open.
    int Eof(int handle) const;
    // Closes a handle. Returns 0, or -1 for a handle that is not open.
    int Close(int handle);
    // The number of handles open now.
    std::size_t OpenCount() const { return open.size(); }

    // True for the first byte of a two-byte Shift-JIS character.
    static bool IsLeadByte(std::uint8_t byte) {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }

private:
    struct COpenFile {
        std::vector<std::uint8_t> bytes;
        std::size_t position = 0;
    };

    bool archiveLookup = false;
    std::string archiveExtension = "dat";
    std::string archiveKey;
    std::map<int, COpenFile> open;
    int nextHandle = 1;
};
