// The flash modes' names and opacities, the picture scalings' names, and the window scale's and
// the volumes' reading.
#include "shell/player_settings.h"

#include "kit/host_kit.h"
#include "kit/numbers.h"

std::int32_t FlashOpacity(FlashMode mode) {
    switch (mode) {
        case FlashMode::Full: return 255;
        case FlashMode::Soft: return 85;  // about a third
        case FlashMode::Off: return 0;
    }
    return 255;
}

const char* FlashName(FlashMode mode) {
    switch (mode) {
        case FlashMode::Full: return "full";
        case FlashMode::Soft: return "soft";
        case FlashMode::Off: return "off";
    }
    return "full";
}

bool ParseFlash(const std::string& text, FlashMode& mode) {
    for (FlashMode candidate : {FlashMode::Full, FlashMode::Soft, FlashMode::Off})
        if (text == FlashName(candidate)) {
            mode = candidate;
            return true;
        }
    return false;
}

const char* ScalingName(PictureScaling scaling) { return scaling == PictureScaling::Fit ? "fit" : "integer"; }

bool ParseScaling(const std::string& text, PictureScaling& scaling) {
    for (PictureScaling candidate : {PictureScaling::Integer, PictureScaling::Fit})
        if (text == ScalingName(candidate)) {
            scaling = candidate;
            return true;
        }
    return false;
}

static_assert(CPlayerSettings().music == kVolumeSteps && CPlayerSettings().effects == kVolumeSteps,
              "the volumes start at the game's own");

bool ParseVolume(const std::string& text, int& steps) { return ParseWholeNumber(text, 0, kVolumeSteps, steps); }

bool ParseScale(const std::string& text, int& scale) { return ParseWholeNumber(text, 1, kMaxWindowScale, scale); }
