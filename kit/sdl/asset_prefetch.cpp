// The prefetch thread and the hand-over of its results to the loading calls.
#include "kit/sdl/asset_prefetch.h"

// Runs one worker thread through two lists, pictures and then sounds, and hands each result over
// once. Start fills the lists before the thread exists; Run then does the slow work unlocked and
// publishes each result under the mutex with a notify. The Take calls look an item up by path,
// wait on the same condition variable and move the result out. SoundDeviceDecided releases the
// worker when it reaches a sound small enough to decode, and Stop must come before another Start.
void CAssetPrefetch::Start(const CFileLayer& fileLayer, std::vector<std::string> pictures,
                           std::uint32_t transparentColour, std::vector<std::string> sounds, std::size_t decodeUnder) {
    // A thread that has finished its work stays joinable until Stop joins it, so a second Start is
    // ignored even then.
    if (thread.joinable()) return;
    std::lock_guard<std::mutex> hold(lock);
    files = &fileLayer;
    keyedWith = transparentColour;
    decodeSoundsUnder = decodeUnder;
    pictureItems.clear();
    soundItems.clear();
    for (std::string& path : pictures) pictureItems.emplace_back().path = std::move(path);
    for (std::string& path : sounds) soundItems.emplace_back().path = std::move(path);
    deviceDecided = deviceOpen = stopping = false;
    // Set before the thread exists, so a Take call made right after Start waits instead of finding
    // the work over.
    running = true;
    thread = std::thread(&CAssetPrefetch::Run, this);
}

void CAssetPrefetch::Run() {
    // Items are only appended before the thread starts, so their places stay put; each result
    // is written outside the lock and published under it.
    for (auto& item : pictureItems) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (stopping) break;
        }
        CPreparedPicture prepared = PreparePicture(*files, item.path, keyedWith);
        std::lock_guard<std::mutex> hold(lock);
        item.result = std::move(prepared);
        item.done = true;
        changed.notify_all();
    }
    for (auto& item : soundItems) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (stopping) break;
        }
        CReadSound sound = CSdlSound::ReadFile(*files, item.path);
        bool decode = false;
        // Only a sound that will be decoded waits for the device: with a limit of 1000, one of 999
        // bytes waits, while one of 1000 is published as read.
        if (sound.failure == LoadFailure::None && sound.bytes.size() < decodeSoundsUnder) {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return deviceDecided || stopping; });
            if (stopping) break;
            decode = deviceOpen;
        }
        if (decode) CSdlSound::DecodeWhole(sound);
        std::lock_guard<std::mutex> hold(lock);
        item.result = std::move(sound);
        item.done = true;
        changed.notify_all();
    }
    std::lock_guard<std::mutex> hold(lock);
    running = false;
    changed.notify_all();
}

void CAssetPrefetch::SoundDeviceDecided(bool open) {
    std::lock_guard<std::mutex> hold(lock);
    deviceDecided = true;
    deviceOpen = open;
    changed.notify_all();
}

template <typename T>
CAssetPrefetch::CItem<T>* CAssetPrefetch::Find(std::vector<CItem<T>>& items, const std::string& path) {
    // A path listed twice has two items, so it can be taken twice; a third request finds nothing.
    for (auto& item : items)
        if (item.path == path && !item.taken) return &item;
    return nullptr;
}

bool CAssetPrefetch::TakePicture(const std::string& path, std::uint32_t transparentColour, CPreparedPicture& picture) {
    std::unique_lock<std::mutex> hold(lock);
    CItem<CPreparedPicture>* item = Find(pictureItems, path);
    if (!item || transparentColour != keyedWith) return false;
    changed.wait(hold, [&] { return item->done || !running; });
    // The wait also ends when the worker stops early, leaving this item without a result.
    if (!item->done) return false;
    item->taken = true;
    picture = std::move(item->result);
    return true;
}

bool CAssetPrefetch::TakeSound(const std::string& path, CReadSound& sound) {
    std::unique_lock<std::mutex> hold(lock);
    CItem<CReadSound>* item = Find(soundItems, path);
    // Waiting while the device is undecided could deadlock: the worker may itself be waiting for
    // that decision from this caller.
    if (!item || !deviceDecided) return false;
    // The caller loads with SDL_mixer next: once this thread is done with it.
    changed.wait(hold, [&] { return !running; });
    if (!item->done) return false;
    item->taken = true;
    sound = std::move(item->result);
    return true;
}

void CAssetPrefetch::WaitForSounds() {
    std::unique_lock<std::mutex> hold(lock);
    // Before the device is decided the thread decodes nothing (and the caller decides it).
    if (deviceDecided) changed.wait(hold, [&] { return !running; });
}

void CAssetPrefetch::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        changed.notify_all();
    }
    // Joined with the mutex released, since Run needs it to see stopping and to finish.
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> hold(lock);
    pictureItems.clear();
    soundItems.clear();
    running = false;
}
