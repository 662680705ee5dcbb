// The SDL kit's sound with SDL_mixer: each sound owns one mixer channel per buffer and plays them
// in turn; a long sound (the music) is streamed instead of decoded whole. Without a sound device
// sounds load as silent handles, so the game goes on without sound.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/host_kit.h"
#include "kit/kit.h"

// A sound file read ahead of its Load (on any thread), and decoded whole where that was wanted.
struct CReadSound {
    struct CChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    LoadFailure failure = LoadFailure::None;
    std::vector<std::uint8_t> bytes;               // the file; empty when it could not be read
    std::unique_ptr<Mix_Chunk, CChunkFree> chunk;  // decoded in the mixer's format, or null
};

class CSdlSound {
public:
    CSdlSound() = default;
    ~CSdlSound() { Close(); }
    CSdlSound(const CSdlSound&) = delete;
    CSdlSound& operator=(const CSdlSound&) = delete;

    // Opens the audio device and the mixer. Returns false when there is no sound device; sounds
    // then load as silent handles (readable files) and playing them does nothing.
    bool Open();
    // Stops and frees every sound and closes the device. Safe to call more than once.
    void Close();
    bool Active() const { return active; }

    // The operations behind CKit's LoadSound (for a file read, and perhaps decoded, already),
    // SetSoundVolume, PlaySound and StopSound. Load sets *failure to why it failed
    // (LoadFailure::None on success); music takes the music's volume step, else the effects'.
    int Load(CReadSound file, int buffers, LoadFailure* failure, bool music = false);
    // Reads a sound file through the file layer, one over kMaxSoundFileBytes refused unread.
    static CReadSound ReadFile(const CFileLayer& files, const std::string& path);
    // Decodes a file that was read whole into the mixer's format (failure NotASound when it is
    // not a sound). Only once Open succeeded; on any thread, since SDL_mixer holds the device's
    // lock while it decodes. Files of streamFromBytes or more are better left to Load.
    static void DecodeWhole(CReadSound& file);
    int SetVolume(int volume, int handle);
    int Play(int handle, int playType, bool fromStart);
    int Stop(int handle);
    // Silences every channel and the music (true) or gives them their volumes back; they play on.
    void SetMuted(bool on);
    // Scales the music and the effects by the player's volume steps (0 to kVolumeSteps).
    void SetVolumeSteps(int music, int effects);
    // A mixer level (0-128) scaled by a volume step: level * (step / kVolumeSteps)^2.
    static int ScaledLevel(int level, int step);
    // Pauses every channel and the music where they are (true), or resumes them.
    void Pause(bool on);
    bool Paused() const { return paused; }

    // The mixer volume (0-128) for a kit volume (0-255): the kit's attenuation of
    // 10 log10(v / 255) dB is an amplitude of sqrt(v / 255).
    static int MixerVolume(int volume);

    // --- For tests ---------------------------------------------------------------------------
    // The mixer channels of a sound's buffers in turn order; empty for a streamed, silent or
    // bad handle.
    std::vector<int> Channels(int handle) const;
    // How far a buffer has played, in seconds from the sound's start; -1 for a bad handle.
    double Position(int handle, int buffer) const;
    // Whether a sound is streamed (decoded while it plays).
    bool Streamed(int handle) const;
    // The mixer's master volume for the decoded sounds (0-128): 0 while muted.
    static int MasterLevel() { return Mix_MasterVolume(-1); }
    // How many of a sound's buffers are sounding now (a stream counts as one).
    int BuffersPlaying(int handle) const;
    // The mixer level (0-128) each buffer of a sound plays at; a stream gives one level.
    std::vector<int> MixerLevels(int handle) const;
    // Files of at least this many bytes are streamed, one sound at a time (the mixer has one
    // stream); shorter ones, and long ones while another streams, are decoded whole. 256 KiB is
    // about 16 s of MP3 at 128 kbit/s: far longer than any effect, far shorter than music,
    // which would otherwise take tens of milliseconds and megabytes to decode at start-up.
    std::size_t streamFromBytes = std::size_t{256} << 10;

private:
    struct CBuffer {
        int channel = -1;
        std::atomic<long long> played{0};      // bytes mixed since it started, counted by the mixer
        long long start = 0;                   // the byte offset in the sound it started from
        long long stoppedAt = -1;              // where Stop halted it, -1 when it was not halted
        double stoppedSeconds = -1.0;          // the same for a stream
        std::vector<std::uint8_t> resumeData;  // the samples of a play that resumed midway
        Mix_Chunk* resumeChunk = nullptr;
    };
    struct CSound {
        Mix_Chunk* chunk = nullptr;       // a sound decoded whole
        Mix_Music* music = nullptr;       // a streamed sound
        std::vector<std::uint8_t> bytes;  // a streamed file, read by its decoder while it plays
        std::vector<std::unique_ptr<CBuffer>> buffers;
        int next = 0;
        int volume = 255;
        bool isMusic = false;  // scaled by the music's volume step, not the effects'
    };

    CSound* Find(int handle) const;
    // Starts a buffer's channel from a byte offset of the sound, looping or once.
    void StartBuffer(CSound& sound, CBuffer& buffer, long long from, bool loop);
    void PlayStream(CSound& sound, bool loop, bool fromStart);
    void FreeResume(CBuffer& buffer);
    long long PlayedBytes(const CSound& sound, const CBuffer& buffer) const;
    // Waits until a channel (or the stream, channel -1) falls silent, for at most seconds.
    void WaitForEnd(int channel, double seconds) const;
    static void CountPlayed(int channel, void* stream, int length, void* buffer);
    // The mixer level of a sound's channels or stream: its own volume scaled by its step.
    int Level(const CSound& sound) const {
        return ScaledLevel(MixerVolume(sound.volume), sound.isMusic ? musicStep : effectsStep);
    }
    // The mixer's music volume for a streamed sound: its level, or 0 while muted.
    int MusicLevel(const CSound& sound) const { return muted ? 0 : Level(sound); }
    // Gives every channel and the stream their levels again.
    void ApplyLevels();

    bool active = false;
    bool streaming = false;  // one sound already holds the mixer's stream
    bool muted = false;
    bool paused = false;
    int musicStep = kVolumeSteps;
    int effectsStep = kVolumeSteps;
    int channels = 0;
    int bytesPerSecond = 0;
    int frameBytes = 1;
    std::vector<std::unique_ptr<CSound>> sounds;  // handle h is sounds[h - kFirstHandle]

    static constexpr int kFirstHandle = 1;
};
