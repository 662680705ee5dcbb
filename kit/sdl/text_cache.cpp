// The rendered-string cache: a list in order of use with a hash index into it.
#include "kit/sdl/text_cache.h"

namespace {
std::size_t Area(const CTextCache::CEntry& entry) {
    return static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
}

// Appends exactly four bytes, lowest first, whatever the value: 0x0102 gives 02 01 00 00.
void AppendInt(std::string& key, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>((value >> shift) & 0xFF);
}
}  // namespace

// The four numbers fill a fixed 16 bytes ahead of the text, so no separator is needed and two keys
// are equal only when all five parts are.
std::string CTextCache::Key(int font, int version, std::uint32_t colour, std::uint32_t edgeColour,
                            const std::string& text) {
    std::string key;
    key.reserve(16 + text.size());
    AppendInt(key, static_cast<std::uint32_t>(font));
    AppendInt(key, static_cast<std::uint32_t>(version));
    AppendInt(key, colour);
    AppendInt(key, edgeColour);
    key += text;
    return key;
}

const CTextCache::CEntry* CTextCache::Find(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // Moves the list node itself, so the iterators held in index stay valid.
    order.splice(order.begin(), order, it->second);
    return &it->second->second;
}

bool CTextCache::Add(const std::string& key, const CEntry& entry) {
    // A key already cached is refused too, and its texture stays with the caller. These tests must
    // come before the Trim below, whose unsigned subtractions would wrap otherwise.
    if (capacity == 0 || Area(entry) > kMaxPixels || index.count(key)) return false;
    Trim(capacity - 1, kMaxPixels - Area(entry));
    order.emplace_front(key, entry);
    index[key] = order.begin();
    pixels += Area(entry);
    return true;
}

// Needs a non-empty list. The index entry goes before the node, because last refers into that
// node.
void CTextCache::Drop() {
    CItem& last = order.back();
    if (last.second.texture) SDL_DestroyTexture(last.second.texture);
    pixels -= Area(last.second);
    index.erase(last.first);
    order.pop_back();
}

void CTextCache::Trim(std::size_t strings, std::size_t pixelsAllowed) {
    while (!order.empty() && (order.size() > strings || pixels > pixelsAllowed)) Drop();
}

// A string limit of 0 also removes entries that have no pixels.
void CTextCache::Clear() { Trim(0, 0); }

void CTextCache::SetCapacity(std::size_t strings) {
    capacity = strings;
    Trim(capacity, kMaxPixels);
}
