// Pictures and sounds decoded ahead on a second thread: each result handed over once, with the
// failures that loading them as it goes reports, and drawn exactly as loading as it goes draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/files.h"
#include "kit/sdl/asset_prefetch.h"
#include "kit/sdl/sdl_kit.h"
#include "test_support.h"

namespace {

constexpr std::uint32_t kGreen = 0x00FF00, kRed = 0xFF0000;

// Copies fixtures into a scratch folder, so that a test can take them away again.
class PrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kit.Start(), 0);
        ASSERT_TRUE(kit.Sound().Active()) << "the dummy audio driver opens a device";
        for (const char* name : {"images/key.png", "sounds/blip.mp3", "sounds/tone.mp3"})
            std::filesystem::copy_file(test::SourcePath(std::string("tests/fixtures/") + name),
                                       scratch.File(std::filesystem::path(name).filename().string()));
        test::WriteFile(scratch.File("text.png"), std::string("not a picture"));
        test::WriteFile(scratch.File("text.mp3"), std::string("not a sound"));
    }
    void TearDown() override {
        prefetch.Stop();
        kit.Shutdown();
    }
    std::string File(const char* name) const { return scratch.File(name); }
    void RemoveFiles() {
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) std::filesystem::remove(entry);
    }

    test::CScratchDir scratch;
    CSdlKit kit;
    CFileLayer files;
    CAssetPrefetch prefetch;
};

TEST_F(PrefetchTest, EachResultIsTakenOnceWithTheFailureLoadingWouldGive) {
    prefetch.Start(files, {File("key.png"), File("missing.png"), File("text.png")}, kGreen,
                   {File("blip.mp3"), File("missing.mp3"), File("text.mp3"), File("tone.mp3")}, 5000);
    prefetch.SoundDeviceDecided(true);
    // The last item is done only after all the others: the files can go, the work is in memory.
    CReadSound tone;
    ASSERT_TRUE(prefetch.TakeSound(File("tone.mp3"), tone));
    RemoveFiles();

    CPreparedPicture key, missing, text;
    ASSERT_TRUE(prefetch.TakePicture(File("key.png"), kGreen, key));
    ASSERT_TRUE(prefetch.TakePicture(File("missing.png"), kGreen, missing));
    ASSERT_TRUE(prefetch.TakePicture(File("text.png"), kGreen, text));
    ASSERT_TRUE(key.surface);
    EXPECT_EQ(key.failure, LoadFailure::None);
    EXPECT_EQ(key.surface->format->format, SDL_PIXELFORMAT_ARGB8888) << "it has transparent pixels";
    EXPECT_EQ(static_cast<const std::uint32_t*>(key.surface->pixels)[0], kGreen) << "the keyed pixel, alpha 0";
    EXPECT_EQ(missing.failure, LoadFailure::NotFound);
    EXPECT_EQ(text.failure, LoadFailure::NotAPicture);
    EXPECT_FALSE(missing.surface || text.surface);

    CReadSound blip, missingSound, textSound;
    ASSERT_TRUE(prefetch.TakeSound(File("blip.mp3"), blip));
    ASSERT_TRUE(prefetch.TakeSound(File("missing.mp3"), missingSound));
    ASSERT_TRUE(prefetch.TakeSound(File("text.mp3"), textSound));
    EXPECT_TRUE(blip.chunk) << "a short sound is decoded";
    EXPECT_GT(blip.chunk ? blip.chunk->alen : 0u, 0u);
    EXPECT_EQ(tone.failure, LoadFailure::None);
    EXPECT_FALSE(tone.chunk) << "a sound of decodeUnder bytes or more is only read";
    EXPECT_EQ(tone.bytes, test::ReadBytes(test::SourcePath("tests/fixtures/sounds/tone.mp3")));
    EXPECT_EQ(missingSound.failure, LoadFailure::NotFound);
    EXPECT_EQ(textSound.failure, LoadFailure::NotASound);

    CPreparedPicture again;
    EXPECT_FALSE(prefetch.TakePicture(File("key.png"), kGreen, again)) << "taken already";
    EXPECT_FALSE(prefetch.TakeSound(File("blip.mp3"), blip));
    EXPECT_FALSE(prefetch.TakePicture(File("other.png"), kGreen, again)) << "never asked for";
}

TEST_F(PrefetchTest, APictureKeyedWithAnotherColourOrASoundBeforeTheDeviceIsNotTaken) {
    prefetch.Start(files, {File("key.png")}, kGreen, {File("blip.mp3")}, 5000);
    CPreparedPicture picture;
    EXPECT_FALSE(prefetch.TakePicture(File("key.png"), kRed, picture));
    CReadSound sound;
    EXPECT_FALSE(prefetch.TakeSound(File("blip.mp3"), sound)) << "undecided: it would wait for ever";
    // Without a device the sound is read but left undecoded.
    prefetch.SoundDeviceDecided(false);
    ASSERT_TRUE(prefetch.TakeSound(File("blip.mp3"), sound));
    EXPECT_FALSE(sound.chunk);
    EXPECT_FALSE(sound.bytes.empty());
}

TEST_F(PrefetchTest, StoppingWhileTheDeviceIsUndecidedEndsTheThread) {
    prefetch.Start(files, {File("key.png")}, kGreen, {File("blip.mp3"), File("tone.mp3")}, 5000);
    prefetch.Stop();  // the thread waits for the device before the first sound: Stop must end it
    CReadSound sound;
    EXPECT_FALSE(prefetch.TakeSound(File("blip.mp3"), sound));
    // A stopped prefetch starts again.
    prefetch.Start(files, {File("key.png")}, kGreen, {}, 0);
    CPreparedPicture picture;
    EXPECT_TRUE(prefetch.TakePicture(File("key.png"), kGreen, picture));
}

// The back buffer after drawing key.png (with and without its transparency) and an opaque
// picture at an opacity, loaded by a kit that prefetched them or not, or prefetched them keyed
// with green and then had its transparent colour changed to red.
std::vector<std::uint32_t> DrawnPictures(bool prefetch, bool rekey) {
    const std::string key = test::SourcePath("tests/fixtures/images/key.png");
    const std::string opaque = test::SourcePath("tests/fixtures/images/checker.png");
    CSdlKit kit;
    kit.SetTransparentColour(0, 255, 0);
    if (prefetch) kit.PrefetchAssets({key, opaque}, {test::SourcePath("tests/fixtures/sounds/blip.mp3")});
    if (rekey) kit.SetTransparentColour(255, 0, 0);
    std::vector<std::uint32_t> pixels;
    if (kit.Start() != 0) return pixels;
    kit.SetPacing(false);
    kit.SetClearColour(128, 128, 128);
    kit.Clear();
    const int keyHandle = kit.LoadImage(key), opaqueHandle = kit.LoadImage(opaque);
    kit.DrawImage(0, 0, keyHandle, true);
    kit.DrawImage(0, 10, keyHandle, false);
    kit.SetBlend(kBlendAlpha, 100);
    kit.DrawImage(20, 20, opaqueHandle, true);
    kit.SetBlend(kBlendNone, 0);
    const int sound = kit.LoadSound(test::SourcePath("tests/fixtures/sounds/blip.mp3"), 2);
    if (sound >= 1 && kit.Sound().Channels(sound).size() == 2) kit.ReadBackBuffer(pixels);
    kit.Shutdown();
    return pixels;
}

TEST(PrefetchedLoadingTest, DrawsWhatLoadingAsItGoesDraws) {
    const std::vector<std::uint32_t> asItGoes = DrawnPictures(false, false);
    ASSERT_FALSE(asItGoes.empty());
    EXPECT_EQ(DrawnPictures(true, false), asItGoes);
    // key.png's first pixel is green, its second red: keyed with red, the green one shows.
    const std::vector<std::uint32_t> rekeyed = DrawnPictures(true, true);
    ASSERT_FALSE(rekeyed.empty());
    EXPECT_EQ(rekeyed[0], kGreen);
    EXPECT_EQ(rekeyed[1], 0x808080u) << "the red pixel is the transparent one now";
}

}  // namespace
