// Pictures too large for any use are refused from their header, before they are decoded, in the
// SDL kit and the recording kit alike; pictures within the bounds still load.
#include <gtest/gtest.h>

#include <unistd.h>

#include "kit/make_kit.h"
#include "kit/picture_file.h"
#include "kit/recording/recording_kit.h"
#include "png_maker.h"
#include "test_support.h"

namespace {

// Width and height count only where failure is None; the refused cases leave them 0 and CheckKit
// never reads them.
struct CPictureCase {
    const char* name;
    std::string bytes;
    LoadFailure failure;  // None: it loads
    int width = 0, height = 0;
};

// Where MakePng gets true as its third argument, a short file can claim a huge size. The picture
// cut before its end chunk loses 12 bytes: 4 of length, 4 of type and 4 of checksum, as that chunk
// has no data. The GIF bytes are passed with their length because they contain zeros, where a
// plain C string would end.
std::vector<CPictureCase> Cases() {
    return {
        {"a real 27000 x 27000 picture", test::MakePng(27000, 27000), LoadFailure::TooLarge},
        {"a 100-byte header claiming 30000 x 30000", test::MakePng(30000, 30000, true), LoadFailure::TooLarge},
        {"one side over 4096", test::MakePng(4097, 16, true), LoadFailure::TooLarge},
        {"4096 x 4097: the sides and the pixel count", test::MakePng(4096, 4097, true), LoadFailure::TooLarge},
        {"a header claiming width 0", test::MakePng(0, 5, true), LoadFailure::NotAPicture},
        {"a header claiming 2^32 - 1", test::MakePng(0xFFFFFFFFu, 5, true), LoadFailure::NotAPicture},
        {"a header with nothing after it", test::MakePng(64, 64, true), LoadFailure::NotAPicture},
        {"not a PNG", std::string("GIF89a\x01\x00\x01\x00", 10), LoadFailure::NotAPicture},
        {"a file that ends inside a chunk (the decoder would read past the end for ever)",
         test::ReadFile(test::SourcePath("fuzz/corpus/picture/ends-inside-a-chunk.png")), LoadFailure::NotAPicture},
        {"a small picture cut before its end chunk", test::MakePng(3, 5).substr(0, test::MakePng(3, 5).size() - 12),
         LoadFailure::NotAPicture},
        {"4096 pixels wide, at the bound", test::MakePng(4096, 2), LoadFailure::None, 4096, 2},
        {"a small picture", test::MakePng(3, 5), LoadFailure::None, 3, 5},
    };
}

// Loads each case through a kit and checks what it answers.
void CheckKit(CKit& kit, const char* kitName) {
    test::CScratchDir dir;
    for (const CPictureCase& c : Cases()) {
        // Each case overwrites this one file, so the kit must read it anew: the 3 x 5 picture
        // follows the 4096 x 2 one under the same path.
        const std::string path = dir.File("picture.png");
        test::WriteFile(path, c.bytes);
        const int handle = kit.LoadImage(path);
        // A load that succeeds must also clear the reason left by an earlier one, since the first
        // loadable case follows a refused one.
        EXPECT_EQ(kit.LastLoadFailure(), c.failure) << kitName << ": " << c.name;
        if (c.failure != LoadFailure::None) {
            EXPECT_EQ(handle, -1) << kitName << ": " << c.name;
            continue;
        }
        int w = 0, h = 0;
        // A failed ASSERT leaves only CheckKit, so the SDL test still reaches its Shutdown.
        ASSERT_EQ(kit.ImageSize(handle, &w, &h), 0) << kitName << ": " << c.name;
        EXPECT_EQ(w, c.width) << kitName << ": " << c.name;
        EXPECT_EQ(h, c.height) << kitName << ": " << c.name;
    }
    // A file over the byte bound of 32 MiB is refused before it is read (a sparse file: nothing
    // is written).
    const std::string huge = dir.File("huge.png");
    // The header says 8 x 8, well within the bounds, so only the length set below, 33554433 bytes,
    // can bring the refusal.
    test::WriteFile(huge, test::MakePng(8, 8));
    ASSERT_EQ(truncate(huge.c_str(), (std::int64_t{32} << 20) + 1), 0);
    EXPECT_EQ(kit.LoadImage(huge), -1) << kitName;
    EXPECT_EQ(kit.LastLoadFailure(), LoadFailure::TooLarge) << kitName;
    int tiles[2];
    EXPECT_EQ(kit.LoadTiledImage(huge, 2, 2, 1, 4, 4, tiles), -1) << kitName;
    EXPECT_EQ(kit.LastLoadFailure(), LoadFailure::TooLarge) << kitName;
}

TEST(PictureBoundTest, TheSdlKitRefusesPicturesOverTheBounds) {
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    ASSERT_EQ(kit->Start(), 0);
    CheckKit(*kit, "SDL kit");
    kit->Shutdown();
}

TEST(PictureBoundTest, TheRecordingKitRefusesPicturesOverTheBounds) {
    CRecordingKit kit;
    CheckKit(kit, "recording kit");
}

TEST(PictureBoundTest, TheHeaderAloneTellsTheSize) {
    const std::string png = test::MakePng(640, 480, true);
    int w = 0, h = 0;
    EXPECT_EQ(ReadPngHeader(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), &w, &h), LoadFailure::None);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The height lies in bytes 20 to 23, after the signature (8), chunk length (4), type (4) and
    // width (4), so 22 bytes hold only half of it.
    EXPECT_EQ(ReadPngHeader(reinterpret_cast<const std::uint8_t*>(png.data()), 22, &w, &h), LoadFailure::NotAPicture)
        << "a header cut short in its height";
}

}  // namespace
