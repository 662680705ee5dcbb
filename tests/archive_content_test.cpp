// Content read through the kit from an archive is the content of the plain files: sizes, bytes,
// lines and images drawn by the SDL kit.
#include <gtest/gtest.h>

#include "kit/make_kit.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

const char* const kImages[] = {"checker.png", "key.png", "pair.png", "tiles.png"};

// A working folder holding the same content twice: as plain files under "plain/" and packed
// into "packed.dat", with no "packed/" folder.
class ArchiveContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.File("plain/gra"));
        for (const char* image : kImages)
            std::filesystem::copy_file(test::SourcePath(std::string("tests/fixtures/images/") + image),
                                       dir.File(std::string("plain/gra/") + image));
        test::WriteFile(dir.File("plain/mes.txt"), "first\r\n\r\n\x82\xA0 two-byte\r\nno line end");
        test::WriteFile(dir.File("plain/stage.csv"), std::string(700, 'x') + "\r\n1,2,3\r\n");
        test::WriteFile(dir.File("plain/empty.txt"), "");
        ASSERT_EQ(test::PackFolder(dir.File("plain"), dir.File("packed.dat")), "");
    }

    test::CScratchDir dir;
};

// Everything a reader can learn of a file through the layer's handles: its size, then its
// lines with a buffer of the given size, then its bytes in small reads, with the end-of-file
// answers in between.
std::vector<std::string> Trace(CFileLayer& files, const std::string& path, int bufferSize) {
    std::vector<std::string> trace{"size " + std::to_string(files.Size(path))};
    int handle = files.Open(path);
    if (handle <= 0) return trace;
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
    while (files.Eof(handle) == 0) {
        int n = files.ReadLine(buffer.data(), bufferSize, handle);
        trace.emplace_back(buffer.data(), static_cast<std::size_t>(n < 0 ? 0 : n));
    }
    files.Close(handle);
    handle = files.Open(path);
    char piece[5];
    for (std::int64_t n; (n = files.Read(piece, sizeof piece, handle)) > 0;)
        trace.push_back("eof " + std::to_string(files.Eof(handle)) + " " +
                        std::string(piece, static_cast<std::size_t>(n)));
    files.Close(handle);
    return trace;
}

TEST_F(ArchiveContentTest, TextReadsTheSameFromTheArchive) {
    test::CWorkingDir inDir(dir.path);
    CFileLayer files;
    files.SetArchiveLookup(true);
    files.SetArchiveKey(kArchiveKey);
    for (const char* name : {"mes.txt", "stage.csv", "empty.txt", "gra/pair.png"}) {
        for (int bufferSize : {600, 1000, 7}) {
            std::vector<std::string> plain = Trace(files, std::string("plain/") + name, bufferSize);
            EXPECT_NE(plain.front(), "size -1") << name;
            EXPECT_EQ(Trace(files, std::string("packed/") + name, bufferSize), plain) << name << " " << bufferSize;
        }
    }
    EXPECT_EQ(Trace(files, "packed/missing.txt", 600), std::vector<std::string>{"size -1"});
    EXPECT_EQ(files.OpenCount(), 0u);
}

TEST_F(ArchiveContentTest, ImagesDrawTheSameFromTheArchive) {
    test::CWorkingDir inDir(dir.path);
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    kit->Files().SetArchiveLookup(true);
    kit->Files().SetArchiveKey(kArchiveKey);
    ASSERT_EQ(kit->Start(), 0);
    kit->SetPacing(false);
    kit->SetTransparentColour(0, 255, 0);
    // Draws one image (or all tiles of a tiled image) on a cleared screen and reads it back.
    auto drawn = [&](const std::vector<int>& handles) {
        kit->SetClearColour(128, 128, 128);
        kit->Clear();
        int x = 0;
        for (int handle : handles) {
            kit->DrawImageStretched(x, 0, x + 40, 40, handle, true);
            x += 50;
        }
        std::vector<std::uint32_t> pixels;
        kit->ReadBackBuffer(pixels);
        return pixels;
    };
    const std::vector<std::uint32_t> blank = drawn({});
    for (const char* image : kImages) {
        int plain = kit->LoadImage(std::string("plain/gra/") + image);
        int packed = kit->LoadImage(std::string("packed/gra/") + image);
        ASSERT_GE(plain, 0) << image;
        ASSERT_GE(packed, 0) << image;
        int width[2], height[2];
        kit->ImageSize(plain, &width[0], &height[0]);
        kit->ImageSize(packed, &width[1], &height[1]);
        EXPECT_EQ(width[0], width[1]) << image;
        EXPECT_EQ(height[0], height[1]) << image;
        std::vector<std::uint32_t> plainPixels = drawn({plain});
        EXPECT_NE(plainPixels, blank) << image;
        EXPECT_EQ(drawn({packed}), plainPixels) << image;
    }
    std::vector<int> plainTiles(3), packedTiles(3);
    ASSERT_EQ(kit->LoadTiledImage("plain/gra/tiles.png", 3, 3, 1, 2, 2, plainTiles.data()), 0);
    ASSERT_EQ(kit->LoadTiledImage("packed/gra/tiles.png", 3, 3, 1, 2, 2, packedTiles.data()), 0);
    EXPECT_EQ(drawn(packedTiles), drawn(plainTiles));
    EXPECT_EQ(kit->LoadImage("packed/gra/missing.png"), -1);
    kit->Shutdown();
}

}  // namespace
