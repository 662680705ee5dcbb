// The bound on an archive's entries: the count its end records claim is read before PhysicsFS
// sees the archive, one over CArchive::kMaxEntries is never mounted, and the file layer names the
// count. The archives are made byte by byte (tests/zip_maker.h), of one-byte entries; the pack
// tool's test packs one at the bound with libzip.
#include <gtest/gtest.h>

#include "kit/archive.h"
#include "kit/files.h"
#include "kit/zip_end_records.h"
#include "test_support.h"
#include "zip_maker.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kBound = CArchive::kMaxEntries;

using test::EZipEnd;

// count one-byte entries "e0", "e1", ... in an archive whose end records claim claimed entries.
Bytes HandMadeZip(std::uint64_t count, std::uint64_t claimed, EZipEnd end) {
    std::vector<CPackEntry> entries;
    test::AddOneByteEntries(entries, count, "e");
    return test::MakeZip(entries, "tornel", end, claimed);
}

TEST(ArchiveEntriesTest, AnArchiveClaimingMoreThanTheBoundIsNeverMounted) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::uint64_t claimed;
        bool mounted;
    } cases[] = {
        {"plain end, at the bound", HandMadeZip(kBound, kBound, EZipEnd::kPlain), kBound, true},
        {"plain end, one over", HandMadeZip(kBound + 1, kBound + 1, EZipEnd::kPlain), kBound + 1, false},
        // Zip64: the count is the Zip64 record's, not the 0xFFFF of the plain record.
        {"Zip64, at the bound", HandMadeZip(kBound, kBound, EZipEnd::kZip64), kBound, true},
        {"Zip64, one over", HandMadeZip(kBound + 1, kBound + 1, EZipEnd::kZip64), kBound + 1, false},
        // PhysicsFS finds the record just before the locator when the locator's offset misses.
        {"Zip64 after junk, at the bound", HandMadeZip(kBound, kBound, EZipEnd::kZip64AfterJunk), kBound, true},
        {"Zip64 after junk, one over", HandMadeZip(kBound + 1, kBound + 1, EZipEnd::kZip64AfterJunk), kBound + 1,
         false},
        // A claim far past the entries there are: refused on the claim alone.
        {"Zip64 claiming 100000", HandMadeZip(2, 100000, EZipEnd::kZip64), 100000, false},
    };
    for (const Case& c : cases) {
        const CArchive archive(c.bytes, "tornel");
        EXPECT_EQ(archive.ClaimedEntries(), c.claimed) << c.name;
        EXPECT_EQ(archive.Mounted(), c.mounted) << c.name;
        EXPECT_EQ(archive.Entries().size(), c.mounted ? c.claimed : 0) << c.name;
        Bytes first;
        EXPECT_EQ(archive.Read("e0", first), c.mounted) << c.name;
    }
}

TEST(ArchiveEntriesTest, BytesThatAreNoZipArchiveClaimNothing) {
    Bytes junk(70000);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * 131 + 7);
    // An end record whose comment length does not reach the end of the bytes is not the archive's.
    Bytes stray = test::ToBytes(std::string("PK\5\6\0\0\0\0\xff\xff\xff\xff", 12) + std::string(20, '\0'));
    for (const Bytes& bytes : {Bytes(), Bytes{'P', 'K'}, junk, stray})
        EXPECT_EQ(ZipClaimedEntries(bytes.data(), bytes.size()), 0u) << bytes.size();
}

TEST(ArchiveEntriesTest, TheFileLayerNamesTheCountOfARefusedArchive) {
    test::CScratchDir dir;
    test::CWorkingDir inDir(dir.path);
    for (const std::uint64_t count : {kBound, kBound + 1}) {
        test::WriteFile(dir.File("file.dat"), HandMadeZip(count, count, EZipEnd::kZip64));
        CFileLayer files;
        files.SetArchiveLookup(true);
        files.SetArchiveKey("tornel");
        Bytes bytes;
        const bool over = count > kBound;
        EXPECT_EQ(files.ReadAll("file/e1", bytes), !over) << count;
        EXPECT_EQ(files.Size("file/e1"), over ? -1 : 1) << count;
        const std::vector<std::string> expected = {
            "file.dat: 4097 entries, more than the 4096 an archive of the game may hold"};
        EXPECT_EQ(files.ArchiveProblems(), over ? expected : std::vector<std::string>()) << count;
    }
}

}  // namespace
