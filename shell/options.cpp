// The options' table and their reading. A new option is one row of kOptions.
#include "shell/options.h"

#include <algorithm>

#include "kit/kit.h"

#ifndef TORNELLE_VERSION
#define TORNELLE_VERSION "unknown"
#endif

namespace {
struct COptionRow {
    const char* name;       // with its leading "--"
    const char* valueName;  // null for an option without a value
    const char* help;
    // Takes the option's value (empty without one) into options; "" or why the value is bad.
    std::string (*apply)(COptions& options, const std::string& value);
};

const COptionRow kOptions[] = {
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
    {"--mute", nullptr, "start with all sound and music muted",
     [](COptions& o, const std::string&) { o.muted = true; return std::string(); }},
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
    {"--no-pause-on-focus-loss", nullptr, "keep playing while the window is in the background",
     [](COptions& o, const std::string&) { o.noPauseOnFocusLoss = true; return std::string(); }},
};

const COptionRow* FindOption(const std::string& name) {
    for (const COptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}
}  // namespace

std::string ParseOptions(const std::vector<std::string>& arguments, COptions& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const COptionRow* row = argument.compare(0, 2, "--") == 0 ? FindOption(name) : nullptr;
        if (!row) return "unknown option \"" + argument + "\"";
        std::string value;
        if (row->valueName) {
            if (equals != std::string::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return name + " needs a value (" + row->valueName + ")";
        } else if (equals != std::string::npos) {
            return name + " takes no value";
        }
        const std::string why = row->apply(options, value);
        if (!why.empty()) return why;
    }
    return "";
}

std::string UsageText() {
    std::string text = "usage: tornelle [OPTION]...\nA cooking game played with the left mouse button.\n\n";
    for (const COptionRow& row : kOptions) {
        std::string synopsis = std::string("  ") + row.name + (row.valueName ? std::string(" ") + row.valueName : "");
        synopsis.resize(std::max<std::size_t>(synopsis.size() + 2, 32), ' ');
        text += synopsis + row.help + "\n";
    }
    return text;
}

std::string VersionText() { return std::string("tornelle ") + TORNELLE_VERSION + "\n"; }

void ApplyOptions(const COptions& options, CPlayerSettings& settings) {
    if (options.fullScreen) settings.fullScreen = *options.fullScreen;
    if (options.scale) settings.scale = *options.scale;
    if (options.muted) settings.muted = *options.muted;
    if (options.flash) settings.flash = *options.flash;
    if (options.noPauseOnFocusLoss) settings.pauseOnFocusLoss = false;
}
