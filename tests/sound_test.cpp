// The SDL kit's sound under SDL's dummy audio driver: buffers taken in turn, volume, play types,
// streaming, stopping and resuming, and what happens without a device; and the recording kit's
// sound log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <functional>
#include <thread>

#include "kit/recording/recording_kit.h"
#include "kit/sdl/sdl_kit.h"
#include "test_support.h"

namespace {

// Plays short fixture sounds through the SDL kit and reads back what the mixer did with them:
// which buffers are busy, how far each has got and at what level. The fixture gives each of its
// tests a freshly started kit and shuts it down afterwards, so handles and the one stream do not
// pass between tests. Playback moves on in the mixer's own time, so tests that depend on progress
// wait for a position instead of assuming one. Two tests stand outside the fixture: one starts a
// kit without a device, the other uses a kit that logs sound calls by frame.
const std::string kTone = test::SourcePath("tests/fixtures/sounds/tone.mp3");  // 5 s
const std::string kBlip = test::SourcePath("tests/fixtures/sounds/blip.mp3");  // 0.3 s

// Waits (up to ten seconds of the mixer's real time) until a condition holds.
bool WaitFor(const std::function<bool()>& condition) {
    // 2000 sleeps of 5 ms make the ten seconds; a condition that already holds returns without
    // sleeping.
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Looks once more after the last sleep, so a condition that came true during it still counts.
    return condition();
}

class SoundTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but gtest still runs TearDown, so the kit must
    // accept Shutdown after a start that failed.
    void SetUp() override {
        ASSERT_EQ(kit.Start(), 0);
        // Start also returns 0 when there is no audio device, so its result alone would not show
        // that the mixer is running.
        ASSERT_TRUE(kit.Sound().Active()) << "the dummy audio driver opens a device";
    }
    void TearDown() override { kit.Shutdown(); }

    int Busy(int handle) { return kit.Sound().BuffersPlaying(handle); }
    double Position(int handle, int buffer) { return kit.Sound().Position(handle, buffer); }
    // Waits until a looped sound's first buffer comes back to its start.
    bool ComesRoundAgain(int handle) {
        // Keeps the furthest position seen; a position below it means the sound has begun again.
        // Readings of 0.10, 0.28 and 0.02 s give true at the third, while two equal readings do
        // not count as a return.
        double highest = 0.0;
        return WaitFor([&] {
            const double now = Position(handle, 0);
            if (now < highest) return true;
            highest = now;
            return false;
        });
    }

    // gtest builds a new fixture object for each test, so changes such as streamFromBytes or a
    // mute end with the test that made them.
    CSdlKit kit;
};

TEST(SoundVolumeTest, AttenuationMapsToMixerVolume) {
    // 10 log10(v / 255) dB is an amplitude of sqrt(v / 255) of the mixer's 128.
    const struct {
        // Worked through: 10 gives 128 * sqrt(10 / 255) = 25.3, so 25, and 128 gives 90.7, so 91,
        // which shows rounding to the nearest and not cutting off. Volumes outside 0 to 255 are
        // clamped: -20 acts as 0 and 300 as 255.
        int volume, mixer;
    } cases[] = {{255, 128}, {64, 64}, {10, 25}, {128, 91}, {1, 8}, {0, 0}, {-20, 0}, {300, 128}};
    for (const auto& c : cases) EXPECT_EQ(CSdlSound::MixerVolume(c.volume), c.mixer) << c.volume;
}

TEST_F(SoundTest, FourthPlayOfThreeBuffersRestartsTheFirst) {
    // The five-second tone leaves time for the checks, so a buffer found silent was stopped and
    // did not merely run out.
    const int handle = kit.LoadSound(kTone, 3);
    ASSERT_GE(handle, 1);
    ASSERT_EQ(kit.Sound().Channels(handle).size(), 3u);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(kit.PlaySound(handle, kPlayBack, true), 0);
    EXPECT_EQ(Busy(handle), 3) << "three plays sound at once";
    // Once the mixer has moved the third buffer on, the second has moved at least as far.
    ASSERT_TRUE(WaitFor([&] { return Position(handle, 2) > 0.0; }));
    // Taken before the fourth play and above zero by now. The first buffer started earlier and is
    // at least this far on, so a later reading below this value can only come from a restart.
    const double second = Position(handle, 1);

    ASSERT_EQ(kit.PlaySound(handle, kPlayBack, true), 0);
    EXPECT_EQ(Busy(handle), 3) << "never more than three at once";
    EXPECT_LT(Position(handle, 0), second) << "the fourth play started the first buffer again";
    EXPECT_GE(Position(handle, 1), second) << "the second buffer played on";

    ASSERT_EQ(kit.StopSound(handle), 0);
    EXPECT_EQ(Busy(handle), 0) << "stop silences every buffer";
}

TEST_F(SoundTest, EachSoundHasItsOwnChannels) {
    // Different buffer counts, 3 and 2, so the loops below compare six pairs of channels. A shared
    // channel would let one sound cut off or stop the other.
    const int a = kit.LoadSound(kTone, 3), b = kit.LoadSound(kTone, 2);
    ASSERT_GE(a, 1);
    ASSERT_GE(b, 1);
    for (int channel : kit.Sound().Channels(a))
        for (int other : kit.Sound().Channels(b)) EXPECT_NE(channel, other);
    // Both loop, so the silence of b afterwards comes from StopSound and not from reaching its
    // end.
    kit.PlaySound(a, kPlayLoop, true);
    kit.PlaySound(b, kPlayLoop, true);
    kit.StopSound(b);
    EXPECT_EQ(Busy(a), 1) << "stopping one sound leaves the other playing";
    EXPECT_EQ(Busy(b), 0);
}

TEST_F(SoundTest, VolumeReachesEveryBuffer) {
    const int handle = kit.LoadSound(kTone, 3);
    ASSERT_GE(handle, 1);
    // A sound that has had no volume set starts at the mixer's full level.
    for (int level : kit.Sound().MixerLevels(handle)) EXPECT_EQ(level, 128);
    ASSERT_EQ(kit.SetSoundVolume(10, handle), 0);
    for (int level : kit.Sound().MixerLevels(handle)) EXPECT_EQ(level, 25);
    // Only one sound is loaded in this kit, so the next number is a handle that was never given
    // out.
    EXPECT_EQ(kit.SetSoundVolume(10, handle + 1), -1);
}

TEST_F(SoundTest, NormalPlayReturnsAfterTheEnd) {
    const int handle = kit.LoadSound(kBlip, 3);
    ASSERT_GE(handle, 1);
    // PlaySound blocks here for the length of the blip, which is why the next line can look at
    // once without WaitFor.
    ASSERT_EQ(kit.PlaySound(handle, kPlayNormal, true), 0);
    EXPECT_EQ(Busy(handle), 0) << "a normal play waits until the sound has ended";
    ASSERT_EQ(kit.PlaySound(handle, kPlayBack, true), 0);
    EXPECT_EQ(Busy(handle), 1) << "a background play returns at once";
}

TEST_F(SoundTest, LoopedPlayComesRoundAgain) {
    // With a single buffer, the one that ComesRoundAgain watches is the one that plays.
    const int handle = kit.LoadSound(kBlip, 1);
    ASSERT_GE(handle, 1);
    ASSERT_EQ(kit.PlaySound(handle, kPlayLoop, true), 0);
    EXPECT_TRUE(ComesRoundAgain(handle));
    EXPECT_EQ(Busy(handle), 1) << "still playing after its end";
}

TEST_F(SoundTest, PlayNotFromTheStartResumesWhereItStopped) {
    const int handle = kit.LoadSound(kTone, 1);
    ASSERT_GE(handle, 1);
    kit.PlaySound(handle, kPlayLoop, true);
    // Going 0.2 s in leaves a clear gap between resuming and starting again, since a fresh start
    // is read back near zero.
    ASSERT_TRUE(WaitFor([&] { return Position(handle, 0) > 0.2; }));
    kit.StopSound(handle);
    // Read after the stop, when the position no longer moves; reading it before would miss
    // whatever was mixed in between.
    const double stopped = Position(handle, 0);
    ASSERT_EQ(Busy(handle), 0);

    // The last argument false asks for a resume. The play type may differ from the one that was
    // stopped: the loop goes on as a background play.
    ASSERT_EQ(kit.PlaySound(handle, kPlayBack, false), 0);
    EXPECT_EQ(Busy(handle), 1);
    EXPECT_GE(Position(handle, 0), stopped) << "resumed where it stopped";
    kit.StopSound(handle);
    ASSERT_EQ(kit.PlaySound(handle, kPlayBack, true), 0);
    EXPECT_LT(Position(handle, 0), stopped) << "from the start again";
}

TEST_F(SoundTest, TheShippedMusicStreamsAndTheEffectsAreDecodedWhole) {
    // Decoding the music whole would cost start-up time and megabytes; an effect that streamed
    // would take the mixer's one stream from the music. The effects load first, as in the game,
    // while the stream is still free.
    for (const char* effect : {"basi", "goro", "syaran", "pi", "tin", "bi"}) {
        // streamFromBytes is left as the kit sets it, so the result depends on the real sizes of
        // the shipped files; replacing one with a much larger file can fail this test.
        const int handle = kit.LoadSound(test::SourcePath(std::string("file/se/") + effect + ".mp3"), 3);
        ASSERT_GE(handle, 1) << effect;
        EXPECT_FALSE(kit.Sound().Streamed(handle)) << effect;
    }
    const int music = kit.LoadSound(test::SourcePath("file/bgm/bgm1.mp3"), 3);
    ASSERT_GE(music, 1);
    EXPECT_TRUE(kit.Sound().Streamed(music));
}

TEST_F(SoundTest, LongSoundsStreamOneAtATime) {
    kit.Sound().streamFromBytes = 1;  // every file counts as long
    // Load order decides who streams: both files count as long, and the first one loaded takes the
    // stream.
    const int music = kit.LoadSound(kBlip, 3);
    const int second = kit.LoadSound(kTone, 3);
    ASSERT_GE(music, 1);
    ASSERT_GE(second, 1);
    EXPECT_TRUE(kit.Sound().Streamed(music));
    EXPECT_FALSE(kit.Sound().Streamed(second)) << "the mixer has one stream";

    ASSERT_EQ(kit.SetSoundVolume(10, music), 0);
    ASSERT_EQ(kit.PlaySound(music, kPlayLoop, true), 0);
    // Three buffers were asked for, but a streamed sound has one level to report, not three.
    EXPECT_EQ(kit.Sound().MixerLevels(music), std::vector<int>{25});
    kit.PlaySound(second, kPlayBack, true);
    EXPECT_EQ(Busy(music), 1);
    EXPECT_EQ(Busy(second), 1) << "a decoded sound plays beside the stream";
    // The stream's decoder reads the file's bytes while it plays, long after LoadSound returned.
    EXPECT_TRUE(ComesRoundAgain(music)) << "the looped stream comes round again";
    EXPECT_EQ(Busy(music), 1);
    ASSERT_EQ(kit.StopSound(music), 0);
    EXPECT_EQ(Busy(music), 0);
    // The same stream was looping before; a normal play must drop the loop, or this call would
    // never return.
    ASSERT_EQ(kit.PlaySound(music, kPlayNormal, true), 0);
    EXPECT_EQ(Busy(music), 0) << "a normal play of a stream waits for its end";
}

TEST_F(SoundTest, MuteSilencesEverythingAndGivesTheVolumesBack) {
    kit.Sound().streamFromBytes = 1;  // the first sound streams as the music does; the stream is then taken
    const int music = kit.LoadSound(kTone, 1);
    const int effect = kit.LoadSound(kBlip, 2);
    ASSERT_TRUE(kit.Sound().Streamed(music));
    ASSERT_FALSE(kit.Sound().Streamed(effect));
    kit.SetSoundVolume(128, music);
    kit.PlaySound(music, kPlayLoop, true);
    // Mute acts in two places: decoded sounds are silenced by the master level, while the stream's
    // own level is set to 0. Both are checked, as either alone would leave some sound audible.
    kit.SetMuted(true);
    EXPECT_TRUE(kit.Muted());
    EXPECT_EQ(CSdlSound::MasterLevel(), 0);
    EXPECT_EQ(kit.Sound().MixerLevels(music), std::vector<int>{0});
    kit.SetSoundVolume(64, music);  // a change while muted waits for the unmute
    EXPECT_EQ(kit.Sound().MixerLevels(music), std::vector<int>{0});
    kit.PlaySound(effect, kPlayBack, true);
    EXPECT_EQ(Busy(effect), 1) << "muted sounds still play";
    kit.SetMuted(false);
    EXPECT_EQ(CSdlSound::MasterLevel(), 128);
    // 64 is the level of the volume set during the mute; the earlier volume 128 would have given
    // 91.
    EXPECT_EQ(kit.Sound().MixerLevels(music), std::vector<int>{64});
    // The effect never had a volume set, and the mute worked on the master level, so both its
    // buffers are still at 128.
    EXPECT_EQ(kit.Sound().MixerLevels(effect), (std::vector<int>{128, 128}));
}

TEST_F(SoundTest, VolumeStepsScaleTheMusicAndTheEffectsOnTopOfTheirOwnVolumes) {
    // The music is known by its path, streamed or decoded whole (the mixer's one stream taken).
    kit.SetMusicPaths({kTone});
    // The threshold of 1 byte makes the first tone take the stream; the second load of the same
    // file finds it taken and is decoded. That gives one music path in both forms. The threshold
    // then goes up to 262144 bytes for the effect.
    kit.Sound().streamFromBytes = 1;
    const int streamed = kit.LoadSound(kTone, 1);
    const int decoded = kit.LoadSound(kTone, 1);
    kit.Sound().streamFromBytes = std::size_t{256} << 10;
    const int effect = kit.LoadSound(kBlip, 2);
    ASSERT_TRUE(kit.Sound().Streamed(streamed));
    ASSERT_FALSE(kit.Sound().Streamed(decoded));
    ASSERT_GE(effect, 1);
    for (int music : {streamed, decoded}) kit.SetSoundVolume(64, music);  // the game's own: level 64
    kit.SetSoundVolume(128, effect);                                      // level 91
    kit.PlaySound(streamed, kPlayLoop, true);
    const struct {
        int music, effects;            // the steps asked for
        // The step scales the rounded level: effects at step 9 give 91 * 0.81 = 73.7, so 74, and
        // at step 2 give 3.64, so 4. Music at step 1 gives 0.64, which becomes 1 and not silence.
        // Steps are clamped to 0 to 10, so -3 mutes the music and 14 leaves the effects at 91.
        int musicLevel, effectsLevel;  // the mixer's levels: own * (step / 10)^2
    } cases[] = {{10, 10, 64, 91}, {5, 2, 16, 4}, {0, 9, 0, 74}, {-3, 14, 0, 91}, {1, 10, 1, 91}};
    for (const auto& c : cases) {
        kit.SetVolumes(c.music, c.effects);
        EXPECT_EQ(kit.MusicVolume(), CHostKit::ClampVolume(c.music));
        EXPECT_EQ(kit.EffectsVolume(), CHostKit::ClampVolume(c.effects));
        EXPECT_EQ(kit.Sound().MixerLevels(streamed), std::vector<int>{c.musicLevel}) << "streamed at " << c.music;
        EXPECT_EQ(kit.Sound().MixerLevels(decoded), std::vector<int>{c.musicLevel}) << "decoded at " << c.music;
        EXPECT_EQ(kit.Sound().MixerLevels(effect), (std::vector<int>{c.effectsLevel, c.effectsLevel})) << c.effects;
    }
    // A volume the game sets later, and the mute, keep the player's steps.
    kit.SetVolumes(5, 5);
    // Volume 255 is level 128, and step 5 takes a quarter of it: 32.
    kit.SetSoundVolume(255, effect);
    EXPECT_EQ(kit.Sound().MixerLevels(effect), (std::vector<int>{32, 32}));
    kit.SetMuted(true);
    EXPECT_EQ(kit.Sound().MixerLevels(streamed), std::vector<int>{0});
    EXPECT_EQ(CSdlSound::MasterLevel(), 0) << "the decoded sounds go through the master volume";
    kit.SetMuted(false);
    // 64 * (5 / 10)^2 = 16, so unmuting brings back the scaled level and not the sound's own 64.
    EXPECT_EQ(kit.Sound().MixerLevels(streamed), std::vector<int>{16});
    EXPECT_EQ(kit.Sound().MixerLevels(decoded), std::vector<int>{16});
}

TEST_F(SoundTest, PauseHoldsEverySoundWhereItIs) {
    const int handle = kit.LoadSound(kTone, 1);
    ASSERT_GE(handle, 1);
    kit.PlaySound(handle, kPlayLoop, true);
    ASSERT_TRUE(WaitFor([&] { return Position(handle, 0) > 0.1; }));
    kit.PauseAllSound(true);
    EXPECT_TRUE(kit.Sound().Paused());
    const double paused = Position(handle, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // A sound that ran on through the 150 ms sleep would move about 0.15 s, three times what is
    // allowed here.
    EXPECT_LT(Position(handle, 0) - paused, 0.05) << "no more than a mixing chunk after the pause";
    // BuffersPlaying counts a paused buffer as playing, so it cannot be used to tell whether sound
    // is being heard.
    EXPECT_EQ(Busy(handle), 1) << "paused, not stopped";
    kit.PauseAllSound(false);
    EXPECT_TRUE(WaitFor([&] { return Position(handle, 0) > paused + 0.1; })) << "resumed";
}

TEST_F(SoundTest, BadFilesAndHandles) {
    EXPECT_EQ(kit.LoadSound("no/such/sound.mp3", 3), -1);
    EXPECT_EQ(kit.LastLoadFailure(), LoadFailure::NotFound);
    // This file exists but holds source text, so the failure has to differ from that of a missing
    // file.
    EXPECT_EQ(kit.LoadSound(test::SourcePath("tests/test_support.h"), 3), -1) << "not a sound";
    EXPECT_EQ(kit.LastLoadFailure(), LoadFailure::NotASound);
    EXPECT_EQ(kit.LoadSound(kTone, 0), -1) << "no buffers";
    EXPECT_EQ(kit.PlaySound(-1, kPlayBack, true), -1);
    EXPECT_EQ(kit.StopSound(-1), -1);
    EXPECT_EQ(kit.SetSoundVolume(255, -1), -1);
    // Handles start at 1, so 0 is as invalid as -1.
    EXPECT_EQ(kit.PlaySound(0, kPlayBack, true), -1);
    const int many = kit.LoadSound(kTone, 1000);
    ASSERT_GE(many, 1);
    // Too many buffers are cut to kMaxSoundBuffers and the load succeeds, whereas zero buffers
    // make it fail.
    EXPECT_EQ(static_cast<int>(kit.Sound().Channels(many).size()), kMaxSoundBuffers);
}

TEST_F(SoundTest, ShutdownTwiceIsHarmless) {
    const int handle = kit.LoadSound(kTone, 3);
    // Left looping on purpose, so the first Shutdown meets a sound in use. TearDown then calls
    // Shutdown a third time.
    kit.PlaySound(handle, kPlayLoop, true);
    kit.Shutdown();
    kit.Shutdown();
    EXPECT_EQ(kit.PlaySound(handle, kPlayBack, true), -1) << "handles go with the kit";
}

TEST(SoundWithoutDeviceTest, GameGoesOnSilently) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may overwrite the storage that getenv points to; after this, saved
    // only tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CSdlKit kit;
    const int started = kit.Start();
    // Restored before the first assertion, since a failing ASSERT leaves the function and later
    // tests would inherit the bad driver name. An unset variable is removed again, not left as an
    // empty string.
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(started, 0) << "no sound device is not a start failure";
    EXPECT_FALSE(kit.Sound().Active());
    const int handle = kit.LoadSound(kTone, 3);
    EXPECT_GE(handle, 1) << "a silent handle";
    EXPECT_EQ(kit.SetSoundVolume(10, handle), 0);
    // A normal play waits for the end of the sound; with no device nothing would ever end, so it
    // must not wait.
    EXPECT_EQ(kit.PlaySound(handle, kPlayNormal, true), 0) << "returns at once, silent";
    EXPECT_EQ(kit.StopSound(handle), 0);
    // A missing file is still reported without a device, so a silent handle stands for a file that
    // was found.
    EXPECT_EQ(kit.LoadSound("no/such/sound.mp3", 3), -1);
    kit.Shutdown();
}

TEST(RecordingKitSoundTest, RecordsEachCallWithItsFrame) {
    CRecordingKit kit;
    ASSERT_EQ(kit.Start(), 0);
    const int handle = kit.LoadSound(kTone, 3);
    ASSERT_EQ(handle, 1);
    kit.SetSoundVolume(10, handle);
    // Present moves the frame number on: the volume call before it belongs to frame 1, the play
    // after it to frame 2, and the stop after the second Present to frame 3.
    kit.Present();
    kit.PlaySound(handle, kPlayLoop, true);
    kit.Present();
    kit.StopSound(handle);
    EXPECT_EQ(kit.PlaySound(-1, kPlayBack, true), -1);
    // Loading leaves no entry either, so the three are the volume, the play and the stop.
    ASSERT_EQ(kit.sounds.size(), 3u) << "a bad handle is not recorded";
    EXPECT_EQ(kit.sounds[0].kind, CSoundCall::Kind::Volume);
    EXPECT_EQ(kit.sounds[0].volume, 10);
    EXPECT_EQ(kit.sounds[0].frame, 1);
    EXPECT_EQ(kit.sounds[1].kind, CSoundCall::Kind::Play);
    EXPECT_EQ(kit.sounds[1].playType, kPlayLoop);
    EXPECT_EQ(kit.sounds[1].frame, 2);
    EXPECT_EQ(kit.sounds[2].kind, CSoundCall::Kind::Stop);
    EXPECT_EQ(kit.sounds[2].frame, 3);
}

}  // namespace
