// One archive file of the kit: a zip archive scrambled with the archive key, unscrambled into
// memory and mounted with PhysicsFS so that its entries can be read by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CArchive {
public:
    // Unscrambles the bytes of an archive file with key and mounts them. Bytes that do not
    // unscramble to a zip archive (missing, truncated, corrupt, another key) hold nothing, nor
    // does an archive claiming more than kMaxEntries entries, which is never handed to PhysicsFS.
    CArchive(std::vector<std::uint8_t> scrambled, const std::string& key);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // True when the bytes were a zip archive that could be mounted.
    bool Mounted() const { return !mountName.empty(); }
    // The entry count the archive's end records claim, read before mounting (the largest one,
    // when it has several); 0 for bytes that are no zip archive.
    std::uint64_t ClaimedEntries() const { return claimedEntries; }
    // Reads the entry at a content path (such as "gra/cook.png") whole into bytes. Returns false
    // (bytes emptied) when there is no such file entry, the path is not a content path, the
    // entry cannot be unpacked, or it records a size over kMaxEntryBytes or over what the
    // archive's bytes could unpack to.
    bool Read(const std::string& entry, std::vector<std::uint8_t>& bytes) const;
    // The unpacked size of the entry at a content path, as the archive records it, without
    // unpacking it; -1 when there is no such file entry.
    std::int64_t Size(const std::string& entry) const;
    // The content paths of every file entry, sorted. Entries whose names are not content paths
    // (such as "../x") cannot be read and are not listed.
    std::vector<std::string> Entries() const;

    // True for a path as the game names its content: relative, parts separated by '/', no empty,
    // "." or ".." part and no backslash. No other path is looked up, so none reaches outside its
    // folder or archive.
    static bool IsContentPath(const std::string& path);

    // The largest entry that is unpacked, in bytes: a bigger one reads as missing.
    static constexpr std::int64_t kMaxEntryBytes = 256 << 20;
    // The most entries an archive may claim: the game's content is about forty files, and
    // PhysicsFS takes seconds to mount an archive of a hundred thousand.
    static constexpr std::uint64_t kMaxEntries = 4096;

private:
    std::vector<std::uint8_t> bytes;   // the unscrambled archive, mounted from memory
    std::uint64_t claimedEntries = 0;  // what its end records claim
    std::string mountName;             // the name PhysicsFS knows the mount by; empty when unmounted
    std::string mountPoint;            // where its entries appear in PhysicsFS's tree
};
