// The catalogue of the pictures, sounds and music the game loads at start-up: one table, in
// loading order, that loading, the tests' harness and the content checker all walk.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game_main.h"

enum class AssetKind {
    Sprite,  // a picture into a slot of CGameMain::sprites, whole or cut into tiles
    Image,   // a picture into one image handle
    Sound,   // a sound effect into one sound handle
    Music,   // the music: a sound handle, started looped as soon as it is loaded
};

// The side of a sprite's square tiles, in pixels.
constexpr int kTileSize = 64;

struct CAsset {
    const char* path;
    AssetKind kind;
    // Image, Sound, Music: the scene's handle that the asset fills.
    std::int32_t& (*handle)(CGameMain& game);
    std::int32_t sprite = -1;  // Sprite: its SpriteSlot
    int tiles = 0;             // Sprite: kTileSize tiles in one row; 0 for one whole picture
    int buffers = 0;           // Sound, Music: how many times it can sound at once
    int volume = 255;          // Sound, Music: 0-255; 255 leaves the kit's full volume
};

// Every picture, sound and the music, in loading order.
const std::vector<CAsset>& AssetCatalogue();

// Fixed files outside the catalogue: they have loaders of their own.
constexpr const char* kScriptPath = "file/mes.txt";
constexpr const char* kFontPath = "file/font/font.ttf";
