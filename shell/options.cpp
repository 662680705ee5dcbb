// The options' table and their reading. A new option is one row of kOptions.
#include "shell/options.h"

#include <algorithm>

#include "kit/host_kit.h"
#include "shell/option_table.h"

#ifndef TORNELLE_VERSION
#define TORNELLE_VERSION "unknown"
#endif

namespace {
const COptionRow<COptions> kOptions[] = {
    {"--help", nullptr, "print this help and exit",
     [](COptions& o, const std::string&) { o.help = true; return std::string(); }},
    {"--version", nullptr, "print the version and exit",
     [](COptions& o, const std::string&) { o.version = true; return std::string(); }},
    {"--fullscreen", nullptr, "play full screen",
     [](COptions& o, const std::string&) { o.fullScreen = true; return std::string(); }},
    {"--windowed", nullptr, "play in a window",
     [](COptions& o, const std::string&) { o.fullScreen = false; return std::string(); }},
    {"--scale", "N", "open the window at N times 640 x 480 (1 to 8)",
     [](COptions& o, const std::string& value) {
         int scale = 0;
         if (!ParseScale(value, scale)) return "--scale takes a whole number from 1 to " + std::to_string(kMaxWindowScale);
         o.scale = scale;
         return std::string();
     }},
    {"--scaling", "integer|fit", "fill a larger window by whole factors (crisp, with bars) or as far as 4:3 allows",
     [](COptions& o, const std::string& value) {
         PictureScaling scaling = PictureScaling::Integer;
         if (!ParseScaling(value, scaling)) return std::string("--scaling takes integer or fit");
         o.scaling = scaling;
         return std::string();
     }},
    {"--mute", nullptr, "start with all sound and music muted",
     [](COptions& o, const std::string&) { o.muted = true; return std::string(); }},
    {"--music", "N", "the music's volume, 0 (silent) to 10 (full, the default)",
     [](COptions& o, const std::string& value) {
         int steps = 0;
         if (!ParseVolume(value, steps)) return std::string("--music takes a whole number from 0 to 10");
         o.music = steps;
         return std::string();
     }},
    {"--effects", "N", "the sound effects' volume, 0 (silent) to 10 (full, the default)",
     [](COptions& o, const std::string& value) {
         int steps = 0;
         if (!ParseVolume(value, steps)) return std::string("--effects takes a whole number from 0 to 10");
         o.effects = steps;
         return std::string();
     }},
    {"--flash", "full|soft|off", "the stop flash: full, about a third as strong, or none",
     [](COptions& o, const std::string& value) {
         FlashMode mode = FlashMode::Full;
         if (!ParseFlash(value, mode)) return std::string("--flash takes full, soft or off");
         o.flash = mode;
         return std::string();
     }},
    {"--data", "DIR", "read the game's content from DIR (or set TORNELLE_DATA)",
     [](COptions& o, const std::string& value) {
         if (value.empty()) return std::string("--data takes a folder");
         o.dataFolder = value;
         return std::string();
     }},
    {"--watch", "FILE", "play a kept replay in the window (F fast-forwards, P pauses) instead of playing",
     [](COptions& o, const std::string& value) {
         if (value.empty()) return std::string("--watch takes a replay file");
         o.watchFile = value;
         return std::string();
     }},
    {"--no-pause-on-focus-loss", nullptr, "keep playing while the window is in the background",
     [](COptions& o, const std::string&) { o.noPauseOnFocusLoss = true; return std::string(); }},
};
}  // namespace

std::string ParseOptions(const std::vector<std::string>& arguments, COptions& options) {
    return ParseOptionTable(arguments, kOptions, options);
}

std::string UsageText() {
    return "usage: tornelle [OPTION]...\nA cooking game played with the left mouse button.\n\n" + OptionLines(kOptions) +
           "\nKeys:\n"
           "  click, Space, Enter, pad A     the game's button: stop the cursor, turn pages\n"
           "  right click, S, pad B          skip the story\n"
           "  P, pad Start                   pause; again (or a click) to go on\n"
           "  F1, H                          the help card in the game\n"
           "  F11, Alt+Enter; Esc            full screen or a window; leave full screen\n"
           "  M; - =; [ ]                    mute; the effects' volume; the music's volume\n"
           "  F, pad right shoulder          fast-forward a watched replay\n"
           "  Ctrl+Q                         quit\n";
}

std::string VersionText() { return std::string("tornelle ") + TORNELLE_VERSION + "\n"; }

void ApplyOptions(const COptions& options, CPlayerSettings& settings) {
    if (options.fullScreen) settings.fullScreen = *options.fullScreen;
    if (options.scale) settings.scale = *options.scale;
    if (options.muted) settings.muted = *options.muted;
    if (options.music) settings.music = *options.music;
    if (options.effects) settings.effects = *options.effects;
    if (options.flash) settings.flash = *options.flash;
    if (options.scaling) settings.scaling = *options.scaling;
    if (options.noPauseOnFocusLoss) settings.pauseOnFocusLoss = false;
}
