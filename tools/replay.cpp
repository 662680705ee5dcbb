// tornelle-replay: runs the real game as fast as it goes, with the left button pressed in given
// frames, and writes one trace line per frame. Without --shot it runs on the recording kit (no
// window); with --shot it draws for real on SDL's offscreen driver and saves frames as PNGs, with
// the system's fonts or (--system-fonts off) as on a machine without any, as the browser draws.
//   tornelle-replay --dir DIR --seed N --press F1,F2,... --frames N --trace FILE [--shot F:PATH]...
//                   [--system-fonts on|off]
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "kit/headless.h"
#include "kit/recording/recording_kit.h"
#include "kit/sdl/sdl_kit.h"
#include "shell/frame_loop.h"
#include "shell/option_table.h"
#include "shell/press_script.h"

namespace {

struct COptions {
    std::string dir = ".";
    unsigned long long seed = 0;
    CPressScript presses;
    int frames = -1;  // not given
    std::string trace;
    std::map<int, std::string> shots;  // frame -> PNG path
    bool systemFonts = true;
};

bool ParseInt(const std::string& text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
}

// Paths given on the command line are taken from where the tool was started, not from --dir.
std::string MakeAbsolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

const COptionRow<COptions> kOptions[] = {
    {"--dir", "DIR", "the working directory, holding file/ (score.dat is read and written there)",
     [](COptions& o, const std::string& value) {
         o.dir = value;
         return std::string();
     }},
    {"--seed", "N", "the seed of the game's random numbers",
     [](COptions& o, const std::string& value) {
         long long number = 0;
         if (!ParseInt(value, number) || number < 0) return std::string("--seed takes a whole number");
         o.seed = static_cast<unsigned long long>(number);
         return std::string();
     }},
    {"--press", "F1,F2,...", "the frames (from 1) in which the left button goes down",
     [](COptions& o, const std::string& value) {
         return o.presses.Parse(value) ? std::string() : std::string("--press takes frame numbers from 1, comma-separated");
     }},
    {"--frames", "N", "how many frames to run (needed)",
     [](COptions& o, const std::string& value) {
         long long number = 0;
         if (!ParseInt(value, number) || number < 0 || number > 100000000) return std::string("--frames takes a whole number");
         o.frames = static_cast<int>(number);
         return std::string();
     }},
    {"--trace", "FILE", "write one line per frame: frame state stageIndex cursor life combo score frameCount "
                        "stopCountdown",
     [](COptions& o, const std::string& value) {
         o.trace = value;
         return std::string();
     }},
    {"--shot", "F:PATH.png", "draw for real and save frame F as a picture (repeatable)",
     [](COptions& o, const std::string& value) {
         const std::size_t colon = value.find(':');
         long long number = 0;
         if (colon == std::string::npos || !ParseInt(value.substr(0, colon), number) || number < 1 ||
             number > 100000000 || colon + 1 == value.size())
             return std::string("--shot takes FRAME:PATH.png, FRAME from 1 to the last frame");
         o.shots[static_cast<int>(number)] = MakeAbsolute(value.substr(colon + 1));
         return std::string();
     }},
    {"--system-fonts", "on|off", "with --shot: the system's fonts, or none, as a browser draws",
     [](COptions& o, const std::string& value) {
         if (value != "on" && value != "off") return std::string("--system-fonts takes on or off");
         o.systemFonts = value == "on";
         return std::string();
     }},
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "tornelle-replay: %s\nusage: tornelle-replay [OPTION]...\n%s", why.c_str(),
                 OptionLines(kOptions).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    COptions options;
    const std::string problem = ParseOptionTable(std::vector<std::string>(argv + 1, argv + argc), kOptions, options);
    if (!problem.empty()) return Usage(problem);
    if (options.frames < 0) return Usage("--frames is needed");
    for (const auto& shot : options.shots)
        if (shot.first > options.frames)
            return Usage(("--shot frame " + std::to_string(shot.first) + " is after the last frame").c_str());
    if (options.frames == 0) return 0;

    std::FILE* trace = nullptr;
    if (!options.trace.empty()) {
        trace = std::fopen(options.trace.c_str(), "w");
        if (!trace) return Usage(("cannot write " + options.trace).c_str());
    }
    if (chdir(options.dir.c_str()) != 0) return Usage(("cannot enter " + options.dir).c_str());

    std::unique_ptr<CHostKit> kit;
    if (options.shots.empty()) {
        auto recording = std::make_unique<CRecordingKit>();
        // Nothing reads the kit's logs here: a long replay must not grow with them. What stops
        // the game is said on standard error, as the real kit does.
        recording->recordSounds = false;
        recording->recordDraws = false;
        recording->echoMessageBoxes = true;
        kit = std::move(recording);
    } else {
        // Drawn for real, without a display or a sound device, as fast as it goes.
        UseHeadlessDrivers();
        auto sdl = std::make_unique<CSdlKit>();
        sdl->SetPacing(false);
        sdl->UseSystemFonts(options.systemFonts);
        kit = std::move(sdl);
    }
    kit->SeedRandom(options.seed);
    bool shotsSaved = true;
    CHostKit& k = *kit;
    CGameRunner runner(k, [&](const CGameMain& game, int frame) {
        if (trace)
            std::fprintf(trace, "%d %d %d %d %d %d %d %d %d\n", frame, game.state, game.stageIndex, game.cursor,
                         game.life, game.combo, game.score, game.frameCount, stopCountdown);
        auto shot = options.shots.find(frame);
        if (shot != options.shots.end() && !k.SaveBackBuffer(shot->second)) {
            std::fprintf(stderr, "tornelle-replay: cannot write %s\n", shot->second.c_str());
            shotsSaved = false;
        }
    });
    const bool started = runner.Start() == 0;
    // The mouse is set for each frame before it runs; the run ends after the last frame asked for.
    for (int frame = 1; started && frame <= options.frames; ++frame) {
        k.OverrideMouse(options.presses.ButtonsAt(frame));
        if (!runner.Step()) break;
    }
    runner.Finish();
    if (trace) std::fclose(trace);
    return started && shotsSaved ? 0 : 1;
}
