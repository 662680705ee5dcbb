// The SDL kit's cache of rendered strings: textures keyed by font, colours and bytes, bounded in
// count and in pixels, the least recently drawn going first, so text that stays the same from
// one frame to the next is rasterised once.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class CTextCache {
public:
    struct CEntry {
        SDL_Texture* texture = nullptr;  // nullptr for a string that shows nothing
        int width = 0, height = 0;
        int edge = 0;  // the text's top-left point is (edge, edge) in the texture
    };

    CTextCache() = default;
    ~CTextCache() { Clear(); }
    CTextCache(const CTextCache&) = delete;
    CTextCache& operator=(const CTextCache&) = delete;

    // The key of a string drawn in a font (its handle and version) in a colour and edge colour.
    static std::string Key(int font, int version, std::uint32_t colour, std::uint32_t edgeColour,
                           const std::string& text);
    // The entry for a key, made the most recently used; nullptr when it is not cached.
    const CEntry* Find(const std::string& key);
    // Takes an entry over, dropping the least recently used ones beyond the bounds. Returns
    // false, leaving the texture with the caller, when the cache keeps nothing (capacity 0) or
    // the entry alone is larger than the pixel bound.
    bool Add(const std::string& key, const CEntry& entry);
    // Destroys every cached texture; call before the renderer goes.
    void Clear();
    // Sets how many strings the cache keeps (0 keeps none), dropping any beyond it.
    void SetCapacity(std::size_t strings);
    std::size_t Size() const { return order.size(); }
    // Every cached texture (for tests that spoil them as a driver's reset does).
    std::vector<SDL_Texture*> Textures() const {
        std::vector<SDL_Texture*> all;
        for (const CItem& item : order)
            if (item.second.texture) all.push_back(item.second.texture);
        return all;
    }

    // Texture pixels kept at most: 8 M pixels, 32 MB.
    static constexpr std::size_t kMaxPixels = std::size_t{8} << 20;

private:
    using CItem = std::pair<std::string, CEntry>;
    void Trim(std::size_t strings, std::size_t pixelsAllowed);
    void Drop();

    std::list<CItem> order;  // most recently used first
    std::unordered_map<std::string, std::list<CItem>::iterator> index;
    std::size_t capacity = 256;
    std::size_t pixels = 0;
};
