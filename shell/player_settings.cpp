// The flash modes' names and opacities, the picture scalings' names, and the window scale's and
// the volumes' reading.
#include "shell/player_settings.h"

#include "kit/host_kit.h"
#include "kit/numbers.h"
#include "kit/utf8.h"

// Turns the settings' enums into words and opacities, and checks setting text. Each enum's reader
// compares the text with what its name function returns for each candidate, so a word is spelt in
// one place for both directions. No state is kept between calls.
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
    // A mode left out of this list could be named but not read back. The match is exact: "Full" is
    // refused.
    for (FlashMode candidate : {FlashMode::Full, FlashMode::Soft, FlashMode::Off})
        if (text == FlashName(candidate)) {
            mode = candidate;
            return true;
        }
    return false;
}

const char* SendName(SendMode mode) {
    switch (mode) {
        case SendMode::Ask: return "ask";
        case SendMode::Always: return "always";
        case SendMode::Never: return "never";
    }
    return "ask";
}

bool ParseSend(const std::string& text, SendMode& mode) {
    for (SendMode candidate : {SendMode::Ask, SendMode::Always, SendMode::Never})
        if (text == SendName(candidate)) {
            mode = candidate;
            return true;
        }
    return false;
}

bool IsBoardName(const std::string& text) {
    // Emptiness is tested first because front() and back() need a character. The size is in bytes:
    // 22 three-byte characters make 66 and are refused.
    if (text.empty() || text.size() > 64 || text.front() == ' ' || text.back() == ' ') return false;
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, so below 0x20
    // and refused.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return IsUtf8(text);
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

bool ParseVolume(const std::string& text, int& steps) { return ParseWholeNumber(text, 0, kVolumeSteps, steps); }

// 0, the default for the largest fit, is refused as text.
bool ParseScale(const std::string& text, int& scale) { return ParseWholeNumber(text, 1, kMaxWindowScale, scale); }
