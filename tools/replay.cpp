// tornelle-replay: runs the real game as fast as it goes, with the left button pressed in given
// frames, and writes one trace line per frame. Without --shot it runs on the recording kit (no
// window); with --shot it draws for real on SDL's offscreen driver and saves frames as PNGs, with
// the system's fonts or (--system-fonts off) as on a machine without any, as the browser draws.
// On the recording kit it can also write each frame's draw calls, hashed (--draws) or in full for
// chosen frames (--draw-list): the golden draw lists of the tests.
//   tornelle-replay --dir DIR --seed N --press F1,F2,... --frames N --trace FILE [--shot F:PATH]...
//                   [--system-fonts on|off] [--draws FILE] [--draw-list F:FILE]...

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "kit/host.h"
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
    std::string draws;                 // each frame's draw calls hashed, a line a frame
    std::map<int, std::string> lists;  // frame -> the file its draw calls are written to
};

bool ParseInt(const std::string& text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
}

// Paths given on the command line are taken from where the tool was started, not from --dir.
std::string MakeAbsolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), error);
    return error || path.empty() ? path : TextOf(absolute);
}

// Reads "FRAME:PATH" into paths (the path made absolute); the usage error when it is not one.
std::string FramePath(const std::string& value, std::map<int, std::string>& paths, const char* usage) {
    const std::size_t colon = value.find(':');
    long long number = 0;
    if (colon == std::string::npos || !ParseInt(value.substr(0, colon), number) || number < 1 || number > 100000000 ||
        colon + 1 == value.size())
        return usage;
    paths[static_cast<int>(number)] = MakeAbsolute(value.substr(colon + 1));
    return std::string();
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
         return FramePath(value, o.shots, "--shot takes FRAME:PATH.png, FRAME from 1 to the last frame");
     }},
    {"--draws", "FILE", "write each frame's draw calls as \"frame hash calls\", a line a frame (no --shot)",
     [](COptions& o, const std::string& value) {
         o.draws = value;
         return std::string();
     }},
    {"--draw-list", "F:FILE", "write frame F's draw calls to FILE, one a line (no --shot; repeatable)",
     [](COptions& o, const std::string& value) {
         return FramePath(value, o.lists, "--draw-list takes FRAME:FILE, FRAME from 1 to the last frame");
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
    const std::string problem = ParseOptionTable(ProgramArguments(argc, argv), kOptions, options);
    if (!problem.empty()) return Usage(problem);
    if (options.frames < 0) return Usage("--frames is needed");
    for (const auto& shot : options.shots)
        if (shot.first > options.frames)
            return Usage(("--shot frame " + std::to_string(shot.first) + " is after the last frame").c_str());
    if (!options.shots.empty() && (!options.draws.empty() || !options.lists.empty()))
        return Usage("--draws and --draw-list record the recording kit's calls, which --shot does not use");
    if (options.frames == 0) return 0;

    std::FILE* trace = nullptr;
    if (!options.trace.empty()) {
        trace = OpenFile(options.trace, "wb");
        if (!trace) return Usage(("cannot write " + options.trace).c_str());
    }
    std::FILE* draws = nullptr;
    if (!options.draws.empty()) {
        draws = OpenFile(MakeAbsolute(options.draws), "wb");
        if (!draws) return Usage(("cannot write " + options.draws).c_str());
    }
    std::error_code entered;
    std::filesystem::current_path(PathOf(options.dir), entered);
    if (entered) return Usage(("cannot enter " + options.dir).c_str());

    std::unique_ptr<CHostKit> kit;
    CRecordingKit* recording = nullptr;
    if (options.shots.empty()) {
        auto recordingKit = std::make_unique<CRecordingKit>();
        // No sound is logged: a long replay must not grow with it; draw calls are kept for a
        // frame when they are written. What stops the game is said on standard error, as the
        // real kit does.
        recordingKit->recordSounds = false;
        recordingKit->recordDraws = draws || !options.lists.empty();
        recordingKit->echoMessageBoxes = true;
        recording = recordingKit.get();
        kit = std::move(recordingKit);
    } else {
        // Drawn for real, without a display or a sound device, as fast as it goes.
        UseHeadlessDrivers();
        auto sdl = std::make_unique<CSdlKit>();
        sdl->SetPacing(false);
        sdl->UseSystemFonts(options.systemFonts);
        kit = std::move(sdl);
    }
    kit->SeedRandom(options.seed);
    bool written = true;
    CHostKit& k = *kit;
    CGameRunner runner(k, [&](const CGameMain& game, int frame) {
        if (trace)
            std::fprintf(trace, "%d %d %d %d %d %d %d %d %d\n", frame, game.state, game.stageIndex, game.cursor,
                         game.life, game.combo, game.score, game.frameCount, stopCountdown);
        if (draws)
            std::fprintf(draws, "%d %016llx %zu\n", frame,
                         static_cast<unsigned long long>(recording->HashCalls(recording->drawn)), recording->drawn.size());
        auto list = options.lists.find(frame);
        if (list != options.lists.end()) {
            std::string text;
            for (const CDrawCall& call : recording->drawn) text += recording->DescribeCall(call) + "\n";
            std::FILE* file = OpenFile(list->second, "wb");
            if (!file || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0) {
                std::fprintf(stderr, "tornelle-replay: cannot write %s\n", list->second.c_str());
                written = false;
            }
        }
        auto shot = options.shots.find(frame);
        if (shot != options.shots.end() && !k.SaveBackBuffer(shot->second)) {
            std::fprintf(stderr, "tornelle-replay: cannot write %s\n", shot->second.c_str());
            written = false;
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
    if (draws && std::fclose(draws) != 0) written = false;
    return started && written ? 0 : 1;
}
