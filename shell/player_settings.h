// The player's settings: how the window opens, sound on or off and its volumes, how strongly the
// stop flash shows, the score board and what goes to it, and whether the game pauses in the background. Kept in the settings file (all
// but the pause) and given on the command line.
#pragma once

#include <cstdint>
#include <string>

#include "kit/picture_fit.h"

// How the stop flash shows: the game's own full white frame, about a third of it, or none.
enum class FlashMode { Full, Soft, Off };
// Whether a finished game goes to the score board: asked on the end screen, at once, or never.
enum class SendMode { Ask, Always, Never };

struct CPlayerSettings {
    bool fullScreen = false;
    int scale = 0;  // the window's size as a whole factor of 640 x 480; 0 = the largest that fits
    PictureScaling scaling = PictureScaling::Integer;  // how the picture fills a larger window
    bool muted = false;
    int music = 10;    // the music's volume step (kVolumeSteps), 0 (silent) to 10 (the game's own volume)
    int effects = 10;  // the same for the sound effects
    FlashMode flash = FlashMode::Full;
    std::string scoreboard;  // the score board's address (http:// or https://); "" for none: no network at all
    std::string boardName;   // the player's name on the board; "" until asked
    SendMode send = SendMode::Ask;
    bool pauseOnFocusLoss = true;  // never kept in the file: a command-line choice for one run

    // Equal when every setting of the table (shell/settings_table.h) and the pause agree.
    bool operator==(const CPlayerSettings& other) const;
    bool operator!=(const CPlayerSettings& other) const { return !(*this == other); }
};

// The stop flash's opacity for a mode: 255, 85 or 0.
std::int32_t FlashOpacity(FlashMode mode);
// "full", "soft" or "off".
const char* FlashName(FlashMode mode);
// Reads "full", "soft" or "off"; false, leaving mode alone, for anything else.
bool ParseFlash(const std::string& text, FlashMode& mode);
// "ask", "always" or "never".
const char* SendName(SendMode mode);
// Reads "ask", "always" or "never"; false, leaving mode alone, for anything else.
bool ParseSend(const std::string& text, SendMode& mode);
// Whether text can be a board name as the settings keep it: 1 to 64 bytes of UTF-8 without
// control characters or spaces at either end (the board has the last word on what it takes).
bool IsBoardName(const std::string& text);
// "integer" or "fit".
const char* ScalingName(PictureScaling scaling);
// Reads "integer" or "fit"; false, leaving scaling alone, for anything else.
bool ParseScaling(const std::string& text, PictureScaling& scaling);
// Reads a volume step, a whole number from 0 to 10; false for anything else.
bool ParseVolume(const std::string& text, int& steps);
// Reads a window scale, a whole number from 1 to kMaxWindowScale; false for anything else.
bool ParseScale(const std::string& text, int& scale);
