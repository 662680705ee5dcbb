// Archive files through PhysicsFS: the library is started once for the process, and each
// archive is mounted from memory under a mount point of its own.
#include "kit/archive.h"

#include <physfs.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kit/archive_scramble.h"
#include "kit/zip_end_records.h"

namespace {

// PhysicsFS's memory comes zero-filled. Its inflater keeps the 32 KiB window in memory it
// allocates per opened entry and does not reject a back-reference to before the first byte: a
// corrupt entry would otherwise read back whatever the heap held there, differently each time.
// A single block is capped as well: entries are read through a 16 KiB buffer and the largest
// directory of entries takes a few MiB, so a bigger request comes from a size in a corrupt
// header (such as a link entry claiming gigabytes) and is refused, which PhysicsFS reports as
// an archive or entry it cannot read.
constexpr PHYSFS_uint64 kMaxPhysfsBlock = 16 << 20;

void* ZeroedMalloc(PHYSFS_uint64 size) {
    if (size > kMaxPhysfsBlock) return nullptr;
    return std::calloc(1, size == 0 ? 1 : static_cast<std::size_t>(size));
}

void* CappedRealloc(void* memory, PHYSFS_uint64 size) {
    if (size > kMaxPhysfsBlock) return nullptr;
    return std::realloc(memory, size == 0 ? 1 : static_cast<std::size_t>(size));
}

void PlainFree(void* memory) { std::free(memory); }

const PHYSFS_Allocator kPhysfsAllocator = {nullptr, nullptr, ZeroedMalloc, CappedRealloc, PlainFree};

// PhysicsFS starts only when it finds the program's folder and a home folder that exists,
// though the kit reads from neither. Where it cannot (the browser build has no /proc to find the
// program by, and under node its HOME is a folder of the page's file system, not the host's), it
// is given the root for both; HOME is put back once it has started.
bool StartPhysfs() {
#ifdef _WIN32
    // Windows gives PhysicsFS both folders through its own calls.
    return PHYSFS_init(nullptr) != 0;
#else
    const char* home = std::getenv("HOME");
    struct stat folder {};
    if (home && stat(home, &folder) == 0 && S_ISDIR(folder.st_mode)) return PHYSFS_init("/") != 0;
    const std::string kept = home ? home : "";
    setenv("HOME", "/", 1);
    const bool started = PHYSFS_init("/") != 0;
    if (home)
        setenv("HOME", kept.c_str(), 1);
    else
        unsetenv("HOME");
    return started;
#endif
}

// Starts PhysicsFS once for the whole process and leaves it running: several file layers (and
// their archives) may exist at once. Only its zip reader stays registered.
bool PhysfsReady() {
    static const bool ready = [] {
        if (PHYSFS_isInit()) return false;  // started by someone else, with other settings
        if (!PHYSFS_setAllocator(&kPhysfsAllocator) || !StartPhysfs()) return false;
        std::vector<std::string> others;
        for (const PHYSFS_ArchiveInfo** info = PHYSFS_supportedArchiveTypes(); info && *info; ++info)
            if (std::string((*info)->extension) != "ZIP") others.emplace_back((*info)->extension);
        for (const std::string& extension : others) PHYSFS_deregisterArchiver(extension.c_str());
        return true;
    }();
    return ready;
}

std::atomic<unsigned> nextMount{1};

// A PhysicsFS reader over bytes in memory that it does not own. PhysicsFS 3.0's own memory
// reader is lost (128 bytes) at every mount, so the kit brings this one.
struct CMemoryReader {
    const std::uint8_t* bytes;
    PHYSFS_uint64 size;
    PHYSFS_uint64 position;
};

PHYSFS_Io* MakeMemoryIo(const std::uint8_t* bytes, PHYSFS_uint64 size);

CMemoryReader& ReaderOf(PHYSFS_Io* io) { return *static_cast<CMemoryReader*>(io->opaque); }

PHYSFS_sint64 IoRead(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
    CMemoryReader& reader = ReaderOf(io);
    const PHYSFS_uint64 count = std::min(length, reader.size - reader.position);
    if (count > 0) std::memcpy(buffer, reader.bytes + reader.position, count);
    reader.position += count;
    return static_cast<PHYSFS_sint64>(count);
}

PHYSFS_sint64 IoWrite(PHYSFS_Io*, const void*, PHYSFS_uint64) { return -1; }

int IoSeek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    CMemoryReader& reader = ReaderOf(io);
    if (offset > reader.size) return 0;
    reader.position = offset;
    return 1;
}

PHYSFS_sint64 IoTell(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(ReaderOf(io).position); }
PHYSFS_sint64 IoLength(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(ReaderOf(io).size); }
PHYSFS_Io* IoDuplicate(PHYSFS_Io* io) { return MakeMemoryIo(ReaderOf(io).bytes, ReaderOf(io).size); }
int IoFlush(PHYSFS_Io*) { return 1; }

void IoDestroy(PHYSFS_Io* io) {
    delete static_cast<CMemoryReader*>(io->opaque);
    delete io;
}

PHYSFS_Io* MakeMemoryIo(const std::uint8_t* bytes, PHYSFS_uint64 size) {
    PHYSFS_Io* io = new (std::nothrow) PHYSFS_Io{};
    CMemoryReader* reader = new (std::nothrow) CMemoryReader{bytes, size, 0};
    if (!io || !reader) {
        delete io;
        delete reader;
        return nullptr;
    }
    io->opaque = reader;
    io->read = IoRead;
    io->write = IoWrite;
    io->seek = IoSeek;
    io->tell = IoTell;
    io->length = IoLength;
    io->duplicate = IoDuplicate;
    io->flush = IoFlush;
    io->destroy = IoDestroy;
    return io;
}

}  // namespace

CArchive::CArchive(std::vector<std::uint8_t> scrambled, const std::string& key) : bytes(std::move(scrambled)) {
    ScrambleArchive(bytes.data(), bytes.size(), key);
    claimedEntries = ZipClaimedEntries(bytes.data(), bytes.size());
    if (claimedEntries > kMaxEntries) {
        // Refused before PhysicsFS reads its directory, which would take seconds.
        bytes.clear();
        bytes.shrink_to_fit();
        return;
    }
    if (bytes.empty() || !PhysfsReady()) return;
    const std::string number = std::to_string(nextMount++);
    const std::string name = "tornelle-archive-" + number + ".zip";
    const std::string point = "/tornelle-archive-" + number;
    PHYSFS_Io* io = MakeMemoryIo(bytes.data(), bytes.size());
    // Once mounted, PhysicsFS destroys the reader when it unmounts; a failed mount leaves it to us.
    if (!io || !PHYSFS_mountIo(io, name.c_str(), point.c_str(), 1)) {
        if (io) io->destroy(io);
        bytes.clear();
        bytes.shrink_to_fit();
        return;
    }
    mountName = name;
    mountPoint = point;
}

CArchive::~CArchive() {
    if (Mounted()) PHYSFS_unmount(mountName.c_str());
}

bool CArchive::Read(const std::string& entry, std::vector<std::uint8_t>& out) const {
    out.clear();
    if (!Mounted() || !IsContentPath(entry)) return false;
    PHYSFS_File* file = PHYSFS_openRead((mountPoint + "/" + entry).c_str());
    if (!file) return false;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // No entry unpacks to more than deflate's largest ratio (1032 to 1) of the whole archive: a
    // recorded size past that is a lie, refused before anything is allocated for it.
    const std::int64_t mostPossible = static_cast<std::int64_t>(bytes.size()) * 1032 + 1024;
    bool ok = length >= 0 && length <= kMaxEntryBytes && length <= mostPossible;
    // Read in pieces rather than trusting the recorded size with one large allocation.
    constexpr std::size_t kPiece = 1 << 16;
    while (ok && out.size() < static_cast<std::size_t>(length)) {
        const std::size_t want = std::min(kPiece, static_cast<std::size_t>(length) - out.size());
        const std::size_t at = out.size();
        out.resize(at + want);
        ok = PHYSFS_readBytes(file, out.data() + at, want) == static_cast<PHYSFS_sint64>(want);
    }
    PHYSFS_close(file);
    if (!ok) out.clear();
    return ok;
}

std::int64_t CArchive::Size(const std::string& entry) const {
    if (!Mounted() || !IsContentPath(entry)) return -1;
    PHYSFS_Stat stat;
    if (!PHYSFS_stat((mountPoint + "/" + entry).c_str(), &stat) || stat.filetype != PHYSFS_FILETYPE_REGULAR) return -1;
    return stat.filesize < 0 ? -1 : static_cast<std::int64_t>(stat.filesize);
}

std::vector<std::string> CArchive::Entries() const {
    std::vector<std::string> names;
    if (!Mounted()) return names;
    // Folders still to list, as content paths ("" is the archive's root): a work list rather
    // than recursion, so deeply nested names cannot exhaust the stack.
    std::vector<std::string> folders{""};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        char** list = PHYSFS_enumerateFiles((folder.empty() ? mountPoint : mountPoint + "/" + folder).c_str());
        if (!list) continue;
        for (char** item = list; *item; ++item) {
            const std::string path = folder.empty() ? std::string(*item) : folder + "/" + *item;
            if (!IsContentPath(path)) continue;  // such as the ".." of an entry named "../x"
            PHYSFS_Stat stat;
            if (!PHYSFS_stat((mountPoint + "/" + path).c_str(), &stat)) continue;
            if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
                folders.push_back(path);
            else if (stat.filetype == PHYSFS_FILETYPE_REGULAR)
                names.push_back(path);
        }
        PHYSFS_freeList(list);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool CArchive::IsContentPath(const std::string& path) {
    // No backslash and no colon: on Windows either could name a drive ("C:/...") or a folder
    // outside the content.
    if (path.empty() || path.find_first_of("\\:") != std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}
