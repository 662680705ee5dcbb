// Loading's slow part done ahead on a second thread while the main thread opens the window:
// pictures read and decoded into surfaces ready to become textures, sound effects read and,
// once the sound device is open, decoded. The kit's Load calls take the finished work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/sdl/picture_decode.h"
#include "kit/sdl/sdl_sound.h"

class CAssetPrefetch {
public:
    CAssetPrefetch() = default;
    ~CAssetPrefetch() { Stop(); }
    CAssetPrefetch(const CAssetPrefetch&) = delete;
    CAssetPrefetch& operator=(const CAssetPrefetch&) = delete;

    // Starts the thread: the pictures first, keyed with transparentColour (0xRRGGBB), then the
    // sounds, read, and those under decodeUnder bytes decoded once SoundDeviceDecided(true).
    // The file layer's settings must not change until Stop. Does nothing while a thread runs.
    void Start(const CFileLayer& files, std::vector<std::string> pictures, std::uint32_t transparentColour,
               std::vector<std::string> sounds, std::size_t decodeUnder);
    // The sound device opened (the sounds may be decoded) or did not (they are only read).
    void SoundDeviceDecided(bool open);
    // Moves out the prepared picture for path, waiting for it while the thread works on it.
    // False when it was not asked for, was taken already or was keyed with another colour.
    bool TakePicture(const std::string& path, std::uint32_t transparentColour, CPreparedPicture& picture);
    // The same for a sound, once the thread has finished all its work; false also while the
    // sound device is undecided.
    bool TakeSound(const std::string& path, CReadSound& sound);
    // Waits until the thread no longer decodes sounds: SDL_mixer's loaders set up its decoders
    // at their first use, unguarded, so only one thread may load at a time. At once while the
    // sound device is undecided (nothing is decoded before).
    void WaitForSounds();
    // Ends the thread (work not yet begun is dropped) and frees what was not taken. Before the
    // sound device closes.
    void Stop();

private:
    template <typename T>
    struct CItem {
        std::string path;
        bool done = false;
        bool taken = false;
        T result;
    };

    void Run();
    template <typename T>
    static CItem<T>* Find(std::vector<CItem<T>>& items, const std::string& path);

    std::thread thread;
    std::mutex lock;  // guards everything below
    std::condition_variable changed;
    const CFileLayer* files = nullptr;
    std::uint32_t keyedWith = 0;
    std::size_t decodeSoundsUnder = 0;
    std::vector<CItem<CPreparedPicture>> pictureItems;
    std::vector<CItem<CReadSound>> soundItems;
    bool deviceDecided = false;
    bool deviceOpen = false;
    bool stopping = false;
    bool running = false;  // the thread has work left
};
