// The kit's file layer: reading content files whole into memory, as plain files or from archive
// files, and handing them out through small integer handles, with the line reader that the
// game's text formats rest on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CArchive;

class CFileLayer {
public:
    CFileLayer();
    ~CFileLayer();
    CFileLayer(const CFileLayer&) = delete;
    CFileLayer& operator=(const CFileLayer&) = delete;

    // Archive lookup on or off (off at first). With it on, only content paths are served
    // (relative, '/' between parts, no "." or ".." part, no backslash: anything else is not
    // found), and a path such as "file/gra/cook.png" is read as a plain file if there is one,
    // else as the entry "gra/cook.png" of the archive "file.dat" beside the folder (for a
    // deeper path the innermost folder's archive is tried first). Each archive file is read
    // once, at its first use, and kept in memory until the settings change or the layer goes.
    void SetArchiveLookup(bool on);
    // The folder that content paths are found in when archive lookup is on ("" at first: the
    // working directory). Archives are looked for there too.
    void SetContentRoot(const std::string& folder);
    // The archive file extension, without the dot ("dat" at first).
    void SetArchiveExtension(const std::string& extension);
    // The key string that archives are scrambled with; at most its first 12 characters count.
    void SetArchiveKey(const std::string& key);

    // Reads a whole file into bytes, through the archive lookup when it is on. Returns false
    // (bytes emptied) when it cannot be read. Every other read of the layer rests on this one.
    // ReadAll and Size may run on several threads at once; the settings must not change meanwhile.
    bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) const;
    // Reads a regular file at any path whole into bytes, never from an archive: for files that
    // are not the game's content. Returns false (bytes emptied) when it cannot be read.
    static bool ReadPlainFile(const std::string& path, std::vector<std::uint8_t>& bytes);
    // The size of a file in bytes, or -1 when it cannot be read. An archive entry's size is the
    // one its archive records: nothing is unpacked to learn it.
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
    // What is wrong with the archive files looked up so far, one line each, such as
    // "file.dat: not a valid archive (truncated?)" or "file.dat: 5000 entries, more than the 4096
    // an archive of the game may hold"; empty when every one that exists was read.
    std::vector<std::string> ArchiveProblems() const;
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

    // Where a content path lies on disk: under the content root.
    std::string Located(const std::string& path) const { return contentRoot.empty() ? path : contentRoot + "/" + path; }
    // The archive standing for a folder, read and mounted at its first use.
    const CArchive& ArchiveOf(const std::string& folder) const;
    // Calls take(archive, entry) for each archive that may hold a content path, innermost
    // folder first, until it returns true. Returns whether one did.
    template <typename F>
    bool ForEachArchive(const std::string& path, F take) const;

    bool archiveLookup = false;
    std::string contentRoot;
    std::string archiveExtension = "dat";
    std::string archiveKey;
    mutable std::mutex archivesLock;  // guards the two maps below, which reads fill as they go
    mutable std::map<std::string, std::unique_ptr<CArchive>> archives;  // by archive file path
    mutable std::map<std::string, std::string> archiveProblems;         // by archive file path
    std::map<int, COpenFile> open;
    int nextHandle = 1;
};
