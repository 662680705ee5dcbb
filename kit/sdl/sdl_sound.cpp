// Sound playback with SDL_mixer. A sound of n buffers owns n channels and each play takes the
// next one in turn, restarting it if it still sounds, so a sound overlaps itself at most n times.
// A mixer effect on each playing channel counts the bytes mixed, which tells where a stopped
// buffer was for a play that resumes.
#include "kit/sdl/sdl_sound.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "kit/files.h"
#include "kit/kit.h"

namespace {
// The frequency and the stereo 16-bit format are only a request, since the device may open with
// another. Open therefore asks the mixer what it got and derives its byte rates from that. 1024
// frames at 44100 Hz make each mixing step about 23 ms long.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
}  // namespace

// Values outside 1 to 254 skip the formula and give plain silence or the full level. In between, a
// quarter of the kit volume is about half the amplitude: 64 gives 128 * sqrt(64 / 255), which
// rounds to 64.
int CSdlSound::MixerVolume(int volume) {
    if (volume <= 0) return 0;
    if (volume >= 255) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::sqrt(volume / 255.0)));
}

// A second call changes nothing. A failing step undoes the ones before it and leaves active false,
// which makes Load create silent sounds and the setters merely store their values.
bool CSdlSound::Open() {
    if (active) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tornelle: no sound device (%s); the game runs silent\n", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        std::fprintf(stderr, "tornelle: cannot open the sound device (%s); the game runs silent\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, deviceChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes a frame, and at 44100 Hz 176400 bytes a
    // second.
    frameBytes = deviceChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    // StartBuffer takes a remainder by frameBytes, so it must not be zero.
    if (frameBytes < 1) frameBytes = 1;
    bytesPerSecond = frequency * frameBytes;
    Mix_AllocateChannels(0);  // channels are added as sounds load
    channels = 0;
    active = true;
    // A mute or volume steps chosen before the device opened were only stored; this hands them to
    // the mixer. It must follow active = true, or SetMuted returns early.
    SetMuted(muted);
    return true;
}

// Playback halts first, then chunks and streams are freed while the mixer is still open, and the
// device closes last. Handles given out before are void afterwards, but the mute and the volume
// steps stay for a later Open.
void CSdlSound::Close() {
    if (active) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& sound : sounds) {
        for (auto& buffer : sound->buffers) FreeResume(*buffer);
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
        if (sound->music) Mix_FreeMusic(sound->music);
    }
    sounds.clear();  // a stream's bytes go only after its decoder
    if (active) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    active = false;
    paused = false;
    streaming = false;
    channels = 0;
}

// With handles from 1, handle 1 is index 0, while 0 and -1 give null. The pointer stays good when
// later loads grow the list, because each sound is allocated on its own.
CSdlSound::CSound* CSdlSound::Find(int handle) const {
    const long index = static_cast<long>(handle) - kFirstHandle;
    if (index < 0 || index >= static_cast<long>(sounds.size())) return nullptr;
    return sounds[static_cast<std::size_t>(index)].get();
}

// The upper limit of INT32_MAX is there because SDL takes the size of a memory stream as an int.
// On failure the bytes are emptied, so no half-read file is passed on.
CReadSound CSdlSound::ReadFile(const CFileLayer& files, const std::string& path) {
    CReadSound file;
    const std::int64_t size = files.Size(path);
    if (size > kMaxSoundFileBytes)
        file.failure = LoadFailure::TooLarge;  // refused before it is read
    else if (size < 0 || !files.ReadAll(path, file.bytes))
        file.failure = LoadFailure::NotFound;
    else if (file.bytes.empty() || file.bytes.size() > static_cast<std::size_t>(INT32_MAX))
        file.failure = LoadFailure::NotASound;
    if (file.failure != LoadFailure::None) file.bytes.clear();
    return file;
}

void CSdlSound::DecodeWhole(CReadSound& file) {
    // Load calls this for files that may have been decoded ahead, so a finished or failed one is
    // left as it is.
    if (file.failure != LoadFailure::None || file.chunk) return;
    SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    // The 1 makes the mixer close the stream, also when decoding fails. The chunk has its own
    // samples and does not need the file's bytes afterwards.
    file.chunk.reset(stream ? Mix_LoadWAV_RW(stream, 1) : nullptr);
    if (!file.chunk) file.failure = LoadFailure::NotASound;
}

// The square makes half the steps a quarter of the level: 128 becomes 32. Steps outside the range
// act as silence or the full level.
int CSdlSound::ScaledLevel(int level, int step) {
    if (step <= 0) return 0;
    if (step >= kVolumeSteps) return level;
    return static_cast<int>(std::lround(level * static_cast<double>(step * step) / (kVolumeSteps * kVolumeSteps)));
}

int CSdlSound::Load(CReadSound file, int buffers, LoadFailure* failure, bool music) {
    *failure = file.failure;
    if (file.failure != LoadFailure::None || buffers < 1) return -1;
    if (buffers > kMaxSoundBuffers) buffers = kMaxSoundBuffers;
    std::vector<std::uint8_t>& bytes = file.bytes;
    auto sound = std::make_unique<CSound>();
    sound->isMusic = music;
    if (active && !file.chunk && !streaming && bytes.size() >= streamFromBytes) {
        // The decoder reads the file as it plays: the bytes move into the sound, which keeps
        // them until the stream is freed.
        sound->bytes = std::move(bytes);
        // The stream points into the vector's memory without copying it, so sound->bytes must not
        // be changed or freed while the music exists.
        SDL_RWops* stream = SDL_RWFromConstMem(sound->bytes.data(), static_cast<int>(sound->bytes.size()));
        sound->music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
        // When the stream decoder refuses the file, its bytes go back to where DecodeWhole looks
        // for them, and the sound is decoded whole instead.
        if (!sound->music) bytes = std::move(sound->bytes);
    }
    if (active && !sound->music) {
        DecodeWhole(file);
        if (!file.chunk) {
            *failure = LoadFailure::NotASound;
            // Nothing has been added to the list yet, so a failed load uses up neither a handle
            // nor a channel.
            return -1;
        }
        sound->chunk = file.chunk.release();
    }
    if (sound->music) {
        streaming = true;
        buffers = 1;  // one stream plays at a time; a play restarts it
    }
    for (int i = 0; i < buffers; ++i) {
        sound->buffers.push_back(std::make_unique<CBuffer>());
        // Channel numbers run on across sounds: after 4 channels, a sound of 3 buffers gets 4, 5
        // and 6. Streamed and silent sounds keep -1, which the other methods test before they
        // touch a channel.
        if (sound->chunk) sound->buffers.back()->channel = channels++;
    }
    if (sound->chunk) {
        // The channels must exist before their volumes can be set.
        Mix_AllocateChannels(channels);
        for (auto& buffer : sound->buffers) Mix_Volume(buffer->channel, Level(*sound));
    }
    sounds.push_back(std::move(sound));
    return static_cast<int>(sounds.size()) - 1 + kFirstHandle;
}

int CSdlSound::SetVolume(int volume, int handle) {
    CSound* sound = Find(handle);
    if (!sound) return -1;
    // The clamped kit volume is kept rather than the mixer level, so a later change of step is
    // worked out from it without piling up rounding.
    sound->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    for (auto& buffer : sound->buffers)
        if (buffer->channel >= 0) Mix_Volume(buffer->channel, Level(*sound));
    if (sound->music) Mix_VolumeMusic(MusicLevel(*sound));
    return 0;
}

void CSdlSound::SetVolumeSteps(int music, int effects) {
    musicStep = music;
    effectsStep = effects;
    ApplyLevels();
}

void CSdlSound::ApplyLevels() {
    if (!active) return;
    for (const auto& sound : sounds) {
        for (auto& buffer : sound->buffers)
            if (buffer->channel >= 0) Mix_Volume(buffer->channel, Level(*sound));
        if (sound->music) Mix_VolumeMusic(MusicLevel(*sound));
    }
}

// The mixer calls this on its audio thread, so it only adds to an atomic and leaves the samples
// alone. The buffer it gets is the one StartBuffer registered.
void CSdlSound::CountPlayed(int channel, void* stream, int length, void* buffer) {
    (void)channel;
    (void)stream;
    static_cast<CBuffer*>(buffer)->played += length;
}

void CSdlSound::FreeResume(CBuffer& buffer) {
    // The chunk points into resumeData, so it has to go before the samples are cleared.
    if (buffer.resumeChunk) Mix_FreeChunk(buffer.resumeChunk);  // halts a channel still playing it
    buffer.resumeChunk = nullptr;
    buffer.resumeData.clear();
}

// The remainder folds loops and resumes back into the sound: with 1000 bytes, a start at 600 and
// 700 mixed, 1300 gives 300. A sound played exactly to its end gives 0.
long long CSdlSound::PlayedBytes(const CSound& sound, const CBuffer& buffer) const {
    const long long length = sound.chunk ? sound.chunk->alen : 0;
    return length > 0 ? (buffer.start + buffer.played) % length : 0;
}

void CSdlSound::StartBuffer(CSound& sound, CBuffer& buffer, long long from, bool loop) {
    Mix_HaltChannel(buffer.channel);  // also removes the channel's effects
    FreeResume(buffer);
    const long long length = sound.chunk->alen;
    // Starting inside a frame would split samples or swap left and right. With 4-byte frames 1003
    // becomes 1000, and the -1 of a buffer that was not halted becomes 0, a play from the start.
    from -= from % frameBytes;
    Mix_Chunk* chunk = sound.chunk;
    if (from > 0 && from < length) {
        // Resuming: the rest of the sound, followed by its beginning when it loops, so that
        // every later round starts at the start.
        const std::uint8_t* samples = sound.chunk->abuf;
        buffer.resumeData.assign(samples + from, samples + length);
        // For 1000 bytes resumed at 600, the loop plays 600 to 999 and then 0 to 599; without a
        // loop only the first part is kept.
        if (loop) buffer.resumeData.insert(buffer.resumeData.end(), samples, samples + from);
        // This does not copy the samples, so resumeData must stay unchanged until FreeResume.
        buffer.resumeChunk = Mix_QuickLoad_RAW(buffer.resumeData.data(), static_cast<Uint32>(buffer.resumeData.size()));
        if (buffer.resumeChunk) {
            Mix_VolumeChunk(buffer.resumeChunk, Mix_VolumeChunk(sound.chunk, -1));
            chunk = buffer.resumeChunk;
        } else {
            from = 0;
        }
    } else {
        from = 0;
    }
    // These are set before the channel starts, because the audio thread may begin counting at
    // once.
    buffer.start = from;
    buffer.played = 0;
    buffer.stoppedAt = -1;
    // The channel is idle now, so the effect stays on it for this play.
    Mix_RegisterEffect(buffer.channel, CountPlayed, nullptr, &buffer);
    Mix_PlayChannel(buffer.channel, chunk, loop ? -1 : 0);
}

void CSdlSound::PlayStream(CSound& sound, bool loop, bool fromStart) {
    CBuffer& buffer = *sound.buffers.front();
    // A paused stream also counts as playing here.
    if (!fromStart && Mix_PlayingMusic()) return;  // still sounding: it carries on
    const double from = fromStart ? 0.0 : buffer.stoppedSeconds;
    Mix_HaltMusic();
    Mix_VolumeMusic(MusicLevel(sound));
    if (from > 0.0)
        Mix_FadeInMusicPos(sound.music, loop ? -1 : 1, 0, from);
    else
        Mix_PlayMusic(sound.music, loop ? -1 : 1);
    // The stop position serves one play only.
    buffer.stoppedSeconds = -1.0;
}

// Blocks the caller, looking every 5 ms. The deadline ends the wait even if the channel is paused,
// since a paused channel still counts as playing.
void CSdlSound::WaitForEnd(int channel, double seconds) const {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0);
    while ((channel < 0 ? Mix_PlayingMusic() : Mix_Playing(channel)) && SDL_GetTicks64() < deadline) SDL_Delay(5);
}

int CSdlSound::Play(int handle, int playType, bool fromStart) {
    CSound* sound = Find(handle);
    if (!sound) return -1;
    const bool loop = playType == kPlayLoop;
    if (sound->music) {
        PlayStream(*sound, loop, fromStart);
        if (playType == kPlayNormal) {
            const double duration = Mix_MusicDuration(sound->music);
            // The mixer cannot tell the length of every stream; without one the wait is limited to
            // ten minutes.
            WaitForEnd(-1, duration > 0.0 ? duration + 1.0 : 600.0);
        }
        return 0;
    }
    if (!sound->chunk) return 0;  // silent: no sound device
    CBuffer& buffer = *sound->buffers[static_cast<std::size_t>(sound->next)];
    // The turn moves on even if the buffer is then left sounding: three buffers go 0, 1, 2, 0.
    sound->next = (sound->next + 1) % static_cast<int>(sound->buffers.size());
    // A play that does not start from the start leaves a buffer that still sounds alone.
    if (fromStart || !Mix_Playing(buffer.channel)) StartBuffer(*sound, buffer, fromStart ? 0 : buffer.stoppedAt, loop);
    if (playType == kPlayNormal && !loop)
        WaitForEnd(buffer.channel, static_cast<double>(sound->chunk->alen) / bytesPerSecond + 1.0);
    return 0;
}

int CSdlSound::Stop(int handle) {
    CSound* sound = Find(handle);
    if (!sound) return -1;
    if (sound->music) {
        if (Mix_PlayingMusic()) {
            // The position is read before the halt, while the stream still has one.
            sound->buffers.front()->stoppedSeconds = Mix_GetMusicPosition(sound->music);
            Mix_HaltMusic();
        }
        return 0;
    }
    for (auto& buffer : sound->buffers) {
        if (buffer->channel < 0) continue;
        const bool sounding = Mix_Playing(buffer->channel) != 0;
        Mix_HaltChannel(buffer->channel);  // the count is final once the channel is halted
        // A buffer already silent gets -1, so a play that resumes it begins at the start.
        buffer->stoppedAt = sounding ? PlayedBytes(*sound, *buffer) : -1;
    }
    return 0;
}

void CSdlSound::SetMuted(bool on) {
    muted = on;
    if (!active) return;
    // Chunks go through the master volume; the music has a volume of its own.
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    // MusicLevel reads muted, so this comes after the flag is set.
    ApplyLevels();
}

void CSdlSound::Pause(bool on) {
    paused = on;
    if (!active) return;
    if (on) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

std::vector<int> CSdlSound::Channels(int handle) const {
    std::vector<int> list;
    if (const CSound* sound = Find(handle))
        for (const auto& buffer : sound->buffers)
            if (buffer->channel >= 0) list.push_back(buffer->channel);
    return list;
}

int CSdlSound::BuffersPlaying(int handle) const {
    const CSound* sound = Find(handle);
    if (sound && sound->music) return Mix_PlayingMusic() ? 1 : 0;
    int busy = 0;
    for (int channel : Channels(handle)) busy += Mix_Playing(channel) ? 1 : 0;
    return busy;
}

std::vector<int> CSdlSound::MixerLevels(int handle) const {
    const CSound* sound = Find(handle);
    if (sound && sound->music) return {Mix_VolumeMusic(-1)};
    std::vector<int> levels;
    for (int channel : Channels(handle)) levels.push_back(Mix_Volume(channel, -1));
    return levels;
}

double CSdlSound::Position(int handle, int buffer) const {
    const CSound* sound = Find(handle);
    if (!sound || buffer < 0 || buffer >= static_cast<int>(sound->buffers.size())) return -1.0;
    if (sound->music) return Mix_PlayingMusic() ? Mix_GetMusicPosition(sound->music) : 0.0;
    if (!sound->chunk || bytesPerSecond <= 0) return 0.0;
    // At 176400 bytes a second, 88200 bytes played are 0.5 s.
    return static_cast<double>(PlayedBytes(*sound, *sound->buffers[static_cast<std::size_t>(buffer)])) / bytesPerSecond;
}

bool CSdlSound::Streamed(int handle) const {
    const CSound* sound = Find(handle);
    return sound && sound->music;
}
