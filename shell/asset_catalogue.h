// The catalogue of the pictures, sounds and music the game loads at start-up: one table, in
// loading order, that loading, the tests' harness and the content checker all walk.
#pragma once

#include <cstdint>
#include <vector>

class CGameMain;

enum class AssetKind {
    Sprite,  // a picture into a slot of CGameMain::sprites, whole or cut into tiles
    Image,   // a picture into one image handle
    Sound,   // a sound effect into one sound handle
    Music,   // the music: a sound handle, started looped as soon as it is loaded
};

// The side of a sprite's square tiles, in pixels.
constexpr int kTileSize = 64;

// The size in pixels that the screen layouts draw a picture at: exactly that size, or at most
// that size for pictures drawn centred on a point (lettering). 0 by 0 for no picture.
struct CLayoutSize {
    int width = 0, height = 0;
    bool atMost = false;
};

struct CAsset {
    const char* path;
    AssetKind kind;
    // Image, Sound, Music: the scene's handle that the asset fills.
    std::int32_t& (*handle)(CGameMain& game);
    std::int32_t sprite = -1;  // Sprite: its SpriteSlot
    int tiles = 0;             // Sprite: kTileSize tiles in one row; 0 for one whole picture
    CLayoutSize layout = {};   // Image: the size the layouts assume (a sprite's follows from its tiles)
    int buffers = 0;           // Sound, Music: how many times it can sound at once
    int volume = 255;          // Sound, Music: 0-255; 255 leaves the kit's full volume
};

// Every picture, sound and the music, in loading order.
const std::vector<CAsset>& AssetCatalogue();

// The size the layouts assume for a picture of the catalogue: a sprite's is its row of tiles
// (one tile for a whole picture), an image's its layout; 0 by 0 for a sound.
CLayoutSize LayoutSize(const CAsset& asset);

// Fixed files outside the catalogue: they have loaders of their own.
constexpr const char* kScriptPath = "file/mes.txt";
constexpr const char* kFontPath = "file/font/font.ttf";
