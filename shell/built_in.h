// The game's built-in settings, which neither the settings file nor the command line changes
// (the player's settings are in shell/player_settings.h).
#pragma once

// The window's title.
constexpr const char* kWindowTitle = "Tornelle";
// Archive files are looked up beside the folders they stand for, with this extension.
constexpr const char* kArchiveExtension = "dat";
// The key that archive files are scrambled with: obfuscation against casual browsing only.
constexpr const char* kArchiveKey = "tornel";
// The screen mode the game asks for. The kit takes only 8, 16 or 32 bits and refuses 24,
// keeping its own 640 x 480 mode; nothing depends on the depth.
constexpr int kRequestedWidth = 640;
constexpr int kRequestedHeight = 480;
constexpr int kRequestedBits = 24;
constexpr int kRequestedHz = 60;
// The window's icon: the first 64 x 64 tile of the cook's picture.
constexpr const char* kIconPath = "file/gra/chara.png";
constexpr int kIconSize = 64;
