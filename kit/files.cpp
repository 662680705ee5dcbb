// The file layer's lookups, handles and line reader.
#include "kit/files.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/archive.h"
#include "kit/host.h"

CFileLayer::CFileLayer() = default;
CFileLayer::~CFileLayer() = default;

void CFileLayer::SetArchiveLookup(bool on) { archiveLookup = on; }

void CFileLayer::SetContentRoot(const std::string& folder) {
    contentRoot = folder;
    std::lock_guard<std::mutex> hold(archivesLock);
    archives.clear();
    archiveProblems.clear();
}

void CFileLayer::SetArchiveExtension(const std::string& extension) {
    archiveExtension = extension;
    std::lock_guard<std::mutex> hold(archivesLock);
    archives.clear();
    archiveProblems.clear();
}

void CFileLayer::SetArchiveKey(const std::string& key) {
    archiveKey = key;
    std::lock_guard<std::mutex> hold(archivesLock);
    archives.clear();
    archiveProblems.clear();
}

bool CFileLayer::ReadPlainFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::error_code error;
    // Only regular files: reading a folder fails inside the stream buffer with an exception.
    const std::filesystem::path file = PathOf(path);
    if (path.empty() || !std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Read as large as the file says in one piece: a byte-by-byte copy takes tens of
    // milliseconds for the font. A file that grows meanwhile is read on to its new end, through
    // a separate piece so that the usual case never grows (and so copies) the whole buffer.
    const std::uintmax_t expected = std::filesystem::file_size(file, error);
    if (!error && expected > 0 && expected < (std::uintmax_t{1} << 31)) {
        bytes.resize(static_cast<std::size_t>(expected));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(expected));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in && in.peek() != std::char_traits<char>::eof()) {
        std::vector<char> piece(std::size_t{1} << 16);
        while (in) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + in.gcount());
        }
    }
    if (in.bad()) bytes.clear();
    return !in.bad();
}

bool CFileLayer::ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) const {
    if (!archiveLookup) return ReadPlainFile(path, bytes);
    bytes.clear();
    if (!CArchive::IsContentPath(path)) return false;
    if (ReadPlainFile(Located(path), bytes)) return true;
    return ForEachArchive(
        path, [&](const CArchive& archive, const std::string& entry) { return archive.Read(entry, bytes); });
}

template <typename F>
bool CFileLayer::ForEachArchive(const std::string& path, F take) const {
    // "a/b/c.png": the entry "c.png" of "a/b.dat", then the entry "b/c.png" of "a.dat".
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (take(ArchiveOf(path.substr(0, slash)), path.substr(slash + 1))) return true;
    }
    return false;
}

const CArchive& CFileLayer::ArchiveOf(const std::string& folder) const {
    const std::string file = Located(folder + "." + archiveExtension);
    // A mounted archive stays where it is until the settings change: the reference outlives the lock.
    std::lock_guard<std::mutex> hold(archivesLock);
    std::unique_ptr<CArchive>& archive = archives[file];
    if (!archive) {
        std::vector<std::uint8_t> scrambled;
        const bool read = ReadPlainFile(file, scrambled);  // a missing archive is one that holds nothing
        archive = std::make_unique<CArchive>(std::move(scrambled), archiveKey);
        std::error_code error;
        if (!read && std::filesystem::exists(PathOf(file), error))
            archiveProblems[file] = file + ": cannot be read";
        else if (read && archive->ClaimedEntries() > CArchive::kMaxEntries)
            archiveProblems[file] = file + ": " + std::to_string(archive->ClaimedEntries()) +
                                    " entries, more than the " + std::to_string(CArchive::kMaxEntries) +
                                    " an archive of the game may hold";
        else if (read && !archive->Mounted())
            archiveProblems[file] = file + ": not a valid archive (truncated?)";
    }
    return *archive;
}

std::vector<std::string> CFileLayer::ArchiveProblems() const {
    std::vector<std::string> problems;
    std::lock_guard<std::mutex> hold(archivesLock);
    for (const auto& entry : archiveProblems) problems.push_back(entry.second);
    return problems;
}

std::int64_t CFileLayer::Size(const std::string& path) const {
    // A plain file's size comes from the file system, an archive entry's from its archive.
    if (!archiveLookup || CArchive::IsContentPath(path)) {
        const std::string file = archiveLookup ? Located(path) : path;
        std::error_code error;
        if (!file.empty() && std::filesystem::is_regular_file(PathOf(file), error)) {
            const std::uintmax_t size = std::filesystem::file_size(PathOf(file), error);
            if (!error && size <= static_cast<std::uintmax_t>(INT64_MAX)) return static_cast<std::int64_t>(size);
        }
    }
    if (!archiveLookup || !CArchive::IsContentPath(path)) return -1;
    std::int64_t size = -1;
    ForEachArchive(path, [&](const CArchive& archive, const std::string& entry) {
        size = archive.Size(entry);
        return size >= 0;
    });
    return size;
}

int CFileLayer::Open(const std::string& path) {
    COpenFile file;
    if (!ReadAll(path, file.bytes)) return 0;
    int handle = nextHandle++;
    if (nextHandle <= 0) nextHandle = 1;  // stays positive after billions of opens
    open[handle] = std::move(file);
    return handle;
}

std::int64_t CFileLayer::Read(void* buffer, std::int64_t size, int handle) {
    auto it = open.find(handle);
    if (it == open.end() || size < 0) return -1;
    COpenFile& file = it->second;
    std::size_t left = file.bytes.size() - file.position;
    std::size_t count = static_cast<std::size_t>(size) < left ? static_cast<std::size_t>(size) : left;
    if (count > 0) std::memcpy(buffer, file.bytes.data() + file.position, count);
    file.position += count;
    return static_cast<std::int64_t>(count);
}

int CFileLayer::ReadLine(char* buffer, int size, int handle) {
    auto it = open.find(handle);
    if (it == open.end() || size < 2) return -1;
    COpenFile& file = it->second;
    const std::size_t left = file.bytes.size() - file.position;
    if (left == 0) return -1;
    const std::size_t chunk = left < static_cast<std::size_t>(size - 1) ? left : static_cast<std::size_t>(size - 1);
    const std::uint8_t* bytes = file.bytes.data() + file.position;
    const bool moreFollows = chunk < left;

    std::size_t length = chunk;    // bytes that form the line
    std::size_t consumed = chunk;  // bytes the position moves past
    for (std::size_t i = 0; i < chunk; ++i) {
        if (IsLeadByte(bytes[i])) {
            // A lead byte cut off from its second byte waits for the next read, unless it opens
            // the piece (the buffer cannot hold more) or the file really ends there.
            if (i + 1 == chunk && i > 0 && moreFollows) {
                length = consumed = i;
                break;
            }
            ++i;
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < chunk && bytes[i + 1] == '\n') {
            length = i;
            consumed = i + 2;
            break;
        }
    }
    std::memcpy(buffer, bytes, length);
    buffer[length] = '\0';
    file.position += consumed;
    return static_cast<int>(length);
}

int CFileLayer::Eof(int handle) const {
    auto it = open.find(handle);
    if (it == open.end()) return -1;
    return it->second.position >= it->second.bytes.size() ? 1 : 0;
}

int CFileLayer::Close(int handle) { return open.erase(handle) == 1 ? 0 : -1; }
