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

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "kit/sdl/sdl_kit.h"
#include "shell/frame_loop.h"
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

int Usage(const char* why) {
    std::fprintf(stderr, "tornelle-replay: %s\n", why);
    std::fprintf(stderr,
                 "usage: tornelle-replay --dir DIR --seed N --press F1,F2,... --frames N --trace FILE "
                 "[--shot F:PATH.png]... [--system-fonts on|off]\n");
    return 2;
}

bool ParseInt(const char* text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

// Paths given on the command line are taken from where the tool was started, not from --dir.
std::string MakeAbsolute(const char* path) {
    if (path[0] == '/') return path;
    char here[4096];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : std::string(path);
}

}  // namespace

int main(int argc, char** argv) {
    COptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return Usage(("missing value after " + flag).c_str());
        const char* value = argv[++i];
        long long number = 0;
        if (flag == "--dir") {
            options.dir = value;
        } else if (flag == "--seed") {
            if (!ParseInt(value, number) || number < 0) return Usage("--seed takes a whole number");
            options.seed = static_cast<unsigned long long>(number);
        } else if (flag == "--press") {
            if (!options.presses.Parse(value)) return Usage("--press takes frame numbers from 1, comma-separated");
        } else if (flag == "--frames") {
            if (!ParseInt(value, number) || number < 0 || number > 100000000) return Usage("--frames takes a whole number");
            options.frames = static_cast<int>(number);
        } else if (flag == "--trace") {
            options.trace = value;
        } else if (flag == "--shot") {
            const char* colon = std::strchr(value, ':');
            if (!colon || !ParseInt(std::string(value, colon).c_str(), number) || number < 1 || number > 100000000 ||
                !colon[1])
                return Usage("--shot takes FRAME:PATH.png, FRAME from 1 to the last frame");
            options.shots[static_cast<int>(number)] = MakeAbsolute(colon + 1);
        } else if (flag == "--system-fonts") {
            if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0)
                return Usage("--system-fonts takes on or off");
            options.systemFonts = std::strcmp(value, "on") == 0;
        } else {
            return Usage(("unknown option " + flag).c_str());
        }
    }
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

    std::unique_ptr<CKit> kit;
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
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto sdl = std::make_unique<CSdlKit>();
        sdl->SetPacing(false);
        sdl->UseSystemFonts(options.systemFonts);
        kit = std::move(sdl);
    }
    kit->SeedRandom(options.seed);
    bool shotsSaved = true;
    CKit& k = *kit;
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
