// Archive files: the scrambling, reading entries back, broken archives, names that try to leave
// the archive, and the file layer's lookup of plain files and archives.
#include <gtest/gtest.h>

#include "kit/archive.h"
#include "kit/archive_scramble.h"
#include "kit/files.h"
#include "test_support.h"
#include "tools/pack/pack_archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// Packs named texts into a scrambled archive.
Bytes Pack(const std::vector<std::pair<std::string, std::string>>& files, const std::string& key = "tornel") {
    std::vector<CPackEntry> entries;
    for (const auto& file : files) entries.push_back({file.first, test::ToBytes(file.second)});
    Bytes archive;
    std::string error;
    EXPECT_TRUE(PackEntries(entries, key, archive, error)) << error;
    return archive;
}

// Reads a path through the layer as text; "<missing>" when it cannot be read.
std::string Read(const CFileLayer& files, const std::string& path) {
    Bytes bytes;
    if (!files.ReadAll(path, bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

std::string Read(const CArchive& archive, const std::string& entry) {
    Bytes bytes;
    if (!archive.Read(entry, bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

TEST(ArchiveTest, ScramblingIsXorWithTheKeysFirstTwelveCharacters) {
    struct Case {
        std::string key;
        std::string scrambledZeros;  // 14 zero bytes scrambled: the key bytes that were used
    } cases[] = {
        {"tornel", "torneltorneltorne"},
        {"k", "kkkkkkkkkkkkkk"},
        {"abcdefghijklmnop", "abcdefghijklab"},
        {"", std::string(14, '\0')},
    };
    for (const Case& c : cases) {
        Bytes bytes(14, 0);
        ScrambleArchive(bytes.data(), bytes.size(), c.key);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.scrambledZeros.substr(0, 14)) << c.key;
    }
    Bytes text = test::ToBytes("Scrambling twice gives the bytes back.");
    Bytes twice = text;
    ScrambleArchive(twice.data(), twice.size(), "tornel");
    EXPECT_NE(twice, text);
    ScrambleArchive(twice.data(), twice.size(), "tornel");
    EXPECT_EQ(twice, text);
}

// A zip archive, scrambled, of one deflated entry whose compressed bytes are given as they are
// (no packer writes a corrupt stream); the CRC is left 0, which PhysicsFS does not check.
Bytes ZipOneDeflated(const std::string& name, const Bytes& deflated, std::uint32_t unpackedSize) {
    Bytes zip;
    auto put = [&zip](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) zip.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto putName = [&zip, &name] { zip.insert(zip.end(), name.begin(), name.end()); };
    const auto nameSize = static_cast<std::uint32_t>(name.size());
    const auto packedSize = static_cast<std::uint32_t>(deflated.size());
    put(0x04034b50, 4), put(20, 2), put(0, 2), put(8, 2), put(0, 4), put(0, 4);  // local header
    put(packedSize, 4), put(unpackedSize, 4), put(nameSize, 2), put(0, 2), putName();
    zip.insert(zip.end(), deflated.begin(), deflated.end());
    const auto directoryAt = static_cast<std::uint32_t>(zip.size());
    put(0x02014b50, 4), put(20, 2), put(20, 2), put(0, 2), put(8, 2), put(0, 4), put(0, 4);  // central
    put(packedSize, 4), put(unpackedSize, 4), put(nameSize, 2), put(0, 2), put(0, 2), put(0, 2);
    put(0, 2), put(0, 4), put(0, 4), putName();
    const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directoryAt;
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(1, 2), put(1, 2), put(directorySize, 4);  // end
    put(directoryAt, 4), put(0, 2);
    ScrambleArchive(zip.data(), zip.size(), "tornel");
    return zip;
}

TEST(ArchiveTest, EntriesReadBackAsPacked) {
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"deep/er/big.bin", big},  // more than one piece of the reader
        {"empty.txt", ""},
        {"gra/cook.png", std::string("\x89PNG\0\r\n", 7)},
        {"mes.txt", "a\r\nb\r\n"},
    };
    CArchive archive(Pack(files), "tornel");
    ASSERT_TRUE(archive.Mounted());
    EXPECT_EQ(archive.Entries(), (Strings{"deep/er/big.bin", "empty.txt", "gra/cook.png", "mes.txt"}));
    for (const auto& file : files) EXPECT_EQ(Read(archive, file.first), file.second) << file.first;
    for (const char* absent : {"gra", "gra/", "deep/er", "missing.txt", "GRA/COOK.PNG"})
        EXPECT_EQ(Read(archive, absent), "<missing>") << absent;
    // Only the key's first twelve characters count.
    CArchive longKey(Pack(files, "abcdefghijklXYZ"), "abcdefghijklQQQ");
    EXPECT_EQ(Read(longKey, "mes.txt"), "a\r\nb\r\n");
}

TEST(ArchiveTest, BrokenArchivesHoldNothing) {
    const Bytes good = Pack({{"mes.txt", "hello"}, {"gra/cook.png", std::string(3000, 'x')}});
    ASSERT_TRUE(CArchive(good, "tornel").Mounted());
    Bytes plainZip = good;
    ScrambleArchive(plainZip.data(), plainZip.size(), "tornel");
    Bytes junk(1000);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // Another archive format that PhysicsFS knows (a GRP file holding "mes.txt"): not ours.
    Bytes grp = test::ToBytes(std::string("KenSilverman\1\0\0\0mes.txt\0\0\0\0\0\5\0\0\0hello", 37));
    ScrambleArchive(grp.data(), grp.size(), "tornel");
    struct Case {
        const char* name;
        Bytes bytes;
        std::string key;
    } cases[] = {
        {"another key", good, "tornex"},
        {"no key", good, ""},
        {"not scrambled", plainZip, "tornel"},
        {"cut in half", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "tornel"},
        {"last byte cut", Bytes(good.begin(), good.end() - 1), "tornel"},
        {"first bytes only", Bytes(good.begin(), good.begin() + 30), "tornel"},
        {"empty", Bytes(), "tornel"},
        {"junk", junk, "tornel"},
        {"another format", grp, "tornel"},
    };
    for (const Case& c : cases) {
        CArchive archive(c.bytes, c.key);
        EXPECT_FALSE(archive.Mounted()) << c.name;
        EXPECT_TRUE(archive.Entries().empty()) << c.name;
        EXPECT_EQ(Read(archive, "mes.txt"), "<missing>") << c.name;
    }
}

TEST(ArchiveTest, ACorruptEntryReadsTheSameEveryTime) {
    // One fixed-Huffman block: a copy of 10 bytes from distance 1 before any byte was written,
    // then the end of the block. zlib rejects it ("too far back"); PhysicsFS's inflater copies
    // from its window, which must not hold what the heap held before.
    CArchive archive(ZipOneDeflated("far.bin", Bytes{0x43, 0x00, 0x00}, 10), "tornel");
    ASSERT_TRUE(archive.Mounted());
    ASSERT_EQ(archive.Entries(), Strings{"far.bin"});
    for (int round = 0; round < 3; ++round) {
        // Leave a freed block full of a pattern, big enough for the reader's buffer and window
        // and kept off the top of the heap, so that glibc hands it to PhysicsFS next.
        auto* dirt = new Bytes(100 << 10, 0x5a);
        auto* guard = new Bytes(64);
        delete dirt;
        Bytes bytes;
        const bool read = archive.Read("far.bin", bytes);
        delete guard;
        ASSERT_TRUE(read) << round;
        EXPECT_EQ(bytes, Bytes(10, 0)) << round;
    }
}

TEST(ArchiveTest, NamesThatLeaveTheArchiveAreNeverReached) {
    const Bytes bytes = Pack({{"../x", "outside"}, {"a\\b", "backslash"}, {"ok.txt", "inside"}});
    CArchive archive(bytes, "tornel");
    ASSERT_TRUE(archive.Mounted());
    EXPECT_EQ(archive.Entries(), Strings{"ok.txt"});
    // An entry named from the root as well (PhysicsFS then lists nothing, but still reads).
    CArchive rooted(Pack({{"/abs", "absolute"}, {"ok.txt", "inside"}}), "tornel");
    ASSERT_TRUE(rooted.Mounted());
    for (const CArchive* each : {&archive, &rooted}) {
        EXPECT_EQ(Read(*each, "ok.txt"), "inside");
        for (const char* path : {"../x", "x", "/abs", "abs", "a\\b", "a/b", "b", "/ok.txt", "./ok.txt", "ok.txt/", ""})
            EXPECT_EQ(Read(*each, path), "<missing>") << path;
    }

    // Through the file layer, beside the folder the archive stands for.
    test::CScratchDir dir;
    test::WriteFile(dir.File("file.dat"), bytes);
    test::CWorkingDir inDir(dir.path);
    CFileLayer files;
    files.SetArchiveLookup(true);
    files.SetArchiveKey("tornel");
    EXPECT_EQ(Read(files, "file/ok.txt"), "inside");
    for (const char* path : {"file/../x", "x", "../x", "file/a\\b", "file/b"})
        EXPECT_EQ(Read(files, path), "<missing>") << path;
}

TEST(ArchiveTest, OnlyContentPathsAreLookedUp) {
    // Plain files that a sloppy path would reach; with lookup on, only the content path does.
    test::CScratchDir dir;
    test::WriteFile(dir.File("file/a.txt"), "plain a");
    test::WriteFile(dir.File("top.txt"), "top");
    test::WriteFile(dir.File("file/back\\slash.txt"), "odd name");
    test::CWorkingDir inDir(dir.path);
    const std::string outside = "../" + std::filesystem::path(dir.path).filename().string() + "/top.txt";
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"file/a.txt", true},
        {"top.txt", true},
        {dir.File("top.txt"), false},  // absolute
        {outside, false},
        {"file/../top.txt", false},
        {"./file/a.txt", false},
        {"file/./a.txt", false},
        {"file//a.txt", false},
        {"file/back\\slash.txt", false},
        {"C:/file/a.txt", false},  // a drive, on Windows
        {"file/a.txt:stream", false},
        {"file", false},  // a folder
        {"file/", false},
        {"", false},
    };
    CFileLayer files;
    files.SetArchiveLookup(true);
    for (const Case& c : cases) {
        EXPECT_EQ(Read(files, c.path) != "<missing>", c.found) << c.path;
        EXPECT_EQ(files.Size(c.path) >= 0, c.found) << c.path;
        EXPECT_EQ(files.Open(c.path) > 0, c.found) << c.path;
    }
    // With lookup off the layer reads any regular file, and still no folder.
    files.SetArchiveLookup(false);
    EXPECT_EQ(Read(files, dir.File("top.txt")), "top");
    EXPECT_EQ(Read(files, outside), "top");
    EXPECT_EQ(Read(files, "file"), "<missing>");
    EXPECT_EQ(files.Size("file"), -1);
}

TEST(ArchiveTest, PlainFilesComeFirstThenTheFoldersArchive) {
    test::CScratchDir dir;
    test::WriteFile(
        dir.File("file.dat"),
        Pack({{"a.txt", "packed a"}, {"b.txt", "packed b"}, {"gra/c.txt", "packed c"}, {"gra/d.txt", "outer d"}}));
    test::WriteFile(dir.File("file/gra.dat"), Pack({{"d.txt", "inner d"}}));
    test::WriteFile(dir.File("file/a.txt"), "plain a");
    test::CWorkingDir inDir(dir.path);
    CFileLayer files;
    files.SetArchiveLookup(true);
    files.SetArchiveKey("tornel");
    EXPECT_EQ(Read(files, "file/a.txt"), "plain a") << "a plain file wins over the entry";
    EXPECT_EQ(Read(files, "file/b.txt"), "packed b");
    EXPECT_EQ(Read(files, "file/gra/c.txt"), "packed c");
    EXPECT_EQ(Read(files, "file/gra/d.txt"), "inner d") << "the innermost folder's archive first";
    EXPECT_EQ(Read(files, "file/missing.txt"), "<missing>");
    EXPECT_EQ(Read(files, "file.dat/a.txt"), "<missing>");
    EXPECT_EQ(files.Size("file/b.txt"), 8);

    // Another key: the archives hold nothing, plain files still work.
    files.SetArchiveKey("other");
    EXPECT_EQ(Read(files, "file/b.txt"), "<missing>");
    EXPECT_EQ(Read(files, "file/a.txt"), "plain a");
    // Another extension, or lookup off: no archive is looked at.
    files.SetArchiveKey("tornel");
    files.SetArchiveExtension("pak");
    EXPECT_EQ(Read(files, "file/b.txt"), "<missing>");
    files.SetArchiveExtension("dat");
    EXPECT_EQ(Read(files, "file/b.txt"), "packed b");
    files.SetArchiveLookup(false);
    EXPECT_EQ(Read(files, "file/b.txt"), "<missing>");
}

TEST(ArchiveTest, AContentRootHoldsThePlainFilesAndTheArchives) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("install/file.dat"), Pack({{"b.txt", "packed b"}, {"c.txt", "packed c"}}));
    test::WriteFile(dir.File("install/file/c.txt"), "plain c");
    test::WriteFile(dir.File("here/file/b.txt"), "from the working directory");
    test::CWorkingDir inDir(dir.File("here"));
    CFileLayer files;
    files.SetArchiveLookup(true);
    files.SetArchiveKey("tornel");
    EXPECT_EQ(Read(files, "file/b.txt"), "from the working directory");
    files.SetContentRoot(dir.File("install"));
    EXPECT_EQ(Read(files, "file/b.txt"), "packed b") << "nothing of the working directory is read";
    EXPECT_EQ(files.Size("file/b.txt"), 8);
    EXPECT_EQ(Read(files, "file/c.txt"), "plain c");
    EXPECT_EQ(files.Size("file/c.txt"), 7);
    files.SetContentRoot(dir.File("empty"));
    EXPECT_EQ(Read(files, "file/b.txt"), "<missing>") << "a root without content holds nothing";
    EXPECT_EQ(files.Size("file/b.txt"), -1);
}

TEST(ArchiveTest, EachLayerReadsAnArchiveOnceAndKeepsItsOwn) {
    test::CScratchDir dir;
    test::CWorkingDir inDir(dir.path);
    auto makeLayer = [] {
        auto files = std::make_unique<CFileLayer>();
        files->SetArchiveLookup(true);
        files->SetArchiveKey("tornel");
        return files;
    };
    test::WriteFile(dir.File("file.dat"), Pack({{"a.txt", "first"}}));
    auto first = makeLayer();
    EXPECT_EQ(Read(*first, "file/a.txt"), "first");

    // The same archive file, changed: a second layer reads the new one, the first keeps its own.
    test::WriteFile(dir.File("file.dat"), Pack({{"a.txt", "second"}}));
    auto second = makeLayer();
    EXPECT_EQ(Read(*second, "file/a.txt"), "second");
    EXPECT_EQ(Read(*first, "file/a.txt"), "first");
    second.reset();
    EXPECT_EQ(Read(*first, "file/a.txt"), "first") << "another layer's archive going leaves this one";

    // Gone from the disc: still in memory, until a setting changes.
    std::filesystem::remove(dir.File("file.dat"));
    EXPECT_EQ(Read(*first, "file/a.txt"), "first");
    EXPECT_EQ(Read(*makeLayer(), "file/a.txt"), "<missing>");
    first->SetArchiveKey("tornel");
    EXPECT_EQ(Read(*first, "file/a.txt"), "<missing>");
}

}  // namespace
