// tornelle-replay: runs the real game as fast as it goes, with the left button pressed in given
// frames (or as a kept replay file has it), and writes one trace line per frame. Without --shot it runs on the recording kit (no
// window); with --shot it draws for real on SDL's offscreen driver and saves frames as PNGs, with
// the system's fonts or (--system-fonts off) as on a machine without any, as the browser draws.
// On the recording kit it can also write each frame's draw calls, hashed (--draws) or in full for
// chosen frames (--draw-list): the golden draw lists of the tests.
//   tornelle-replay --dir DIR (--seed N --press F1,F2,... --frames N | --replay FILE) --trace FILE
//                   [--shot F:PATH]... [--system-fonts on|off] [--draws FILE] [--draw-list F:FILE]...

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "kit/host.h"
#include "kit/numbers.h"
#include "kit/output_file.h"
#include "kit/headless.h"
#include "kit/recording/recording_kit.h"
#include "kit/sdl/sdl_kit.h"
#include "shell/frame_loop.h"
#include "shell/option_table.h"
#include "shell/press_script.h"
#include "shell/replay_file.h"
#include "shell/replay_recorder.h"

namespace {

struct COptions {
    std::string dir = ".";
    CReplayRecord record;   // the seed, presses and frames, given or read
    bool scripted = false;  // --seed or --press given
    std::string replay;     // --replay FILE
    bool framesGiven = false;
    std::string trace;
    std::map<int, std::string> shots;  // frame -> PNG path
    bool systemFonts = true;
    std::string draws;                 // each frame's draw calls hashed, a line a frame
    std::map<int, std::string> lists;  // frame -> the file its draw calls are written to
    bool help = false;
};

// Paths given on the command line are taken from where the tool was started, not from --dir.
std::string MakeAbsolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), error);
    return error || path.empty() ? path : TextOf(absolute);
}

// Reads "FRAME:PATH" into paths (the path made absolute); the usage error when it is not one.
std::string FramePath(const std::string& value, std::map<int, std::string>& paths, const char* usage) {
    const std::size_t colon = value.find(':');
    int frame = 0;
    if (colon == std::string::npos || !ParseWholeNumber(value.substr(0, colon), 1, kMaxReplayFrames, frame) ||
        colon + 1 == value.size())
        return usage;
    paths[frame] = MakeAbsolute(value.substr(colon + 1));
    return std::string();
}

const COptionRow<COptions> kOptions[] = {
    {"--help", nullptr, "print this help and exit",
     [](COptions& o, const std::string&) {
         o.help = true;
         return std::string();
     }},
    {"--dir", "DIR", "the working directory, holding file/ (score.dat is read and written there)",
     [](COptions& o, const std::string& value) {
         o.dir = value;
         return std::string();
     }},
    {"--seed", "N", "the seed of the game's random numbers",
     [](COptions& o, const std::string& value) {
         if (!ParseUnsigned64(value, o.record.seed)) return std::string("--seed takes a whole number");
         o.scripted = true;
         return std::string();
     }},
    {"--press", "F1,F2,...", "the frames (from 1) in which the left button goes down",
     [](COptions& o, const std::string& value) {
         CPressScript presses;
         if (!presses.Parse(value)) return std::string("--press takes rising frame numbers from 1, comma-separated");
         o.record.presses = presses.Frames();
         o.scripted = true;
         return std::string();
     }},
    {"--replay", "FILE",
     "play a replay file kept by the game (its seed, presses, skips and frames), "
     "and print what it ended with",
     [](COptions& o, const std::string& value) {
         o.replay = value;
         return std::string();
     }},
    {"--frames", "N", "how many frames to run (needed)",
     [](COptions& o, const std::string& value) {
         if (!ParseWholeNumber(value, 0, kMaxReplayFrames, o.record.frames))
             return "--frames takes a whole number from 0 to " + std::to_string(kMaxReplayFrames);
         o.framesGiven = true;
         return std::string();
     }},
    {"--trace", "FILE",
     "write one line per frame: frame state stageIndex cursor life combo score frameCount "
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

// A failure to write what was asked for: said, with exit code 1.
int Fail(const std::string& why) {
    std::fprintf(stderr, "tornelle-replay: %s\n", why.c_str());
    return 1;
}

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
    if (options.help) {
        std::printf("usage: tornelle-replay [OPTION]...\n%s", OptionLines(kOptions).c_str());
        return 0;
    }
    if (!options.replay.empty()) {
        if (options.scripted)
            return Usage("--replay gives the seed and the presses; --seed and --press are not for it");
        const int frames = options.record.frames;
        const std::string why = ReadReplayFile(MakeAbsolute(options.replay), options.record);
        if (!why.empty()) return Usage(options.replay + ": " + why);
        if (options.framesGiven) options.record.frames = frames;  // fewer (or more) frames than kept
    } else if (!options.framesGiven) {
        return Usage("--frames is needed");
    }
    const CReplayRecord& record = options.record;
    for (const auto& shot : options.shots)
        if (shot.first > record.frames)
            return Usage(("--shot frame " + std::to_string(shot.first) + " is after the last frame").c_str());
    if (!options.shots.empty() && (!options.draws.empty() || !options.lists.empty()))
        return Usage("--draws and --draw-list record the recording kit's calls, which --shot does not use");
    if (record.frames == 0) return 0;

    std::unique_ptr<COutputFile> trace, draws;
    if (!options.trace.empty()) {
        trace = std::make_unique<COutputFile>(MakeAbsolute(options.trace));
        if (!trace->IsOpen()) return Fail("cannot write " + trace->Error());
    }
    if (!options.draws.empty()) {
        draws = std::make_unique<COutputFile>(MakeAbsolute(options.draws));
        if (!draws->IsOpen()) return Fail("cannot write " + draws->Error());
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
    if (!options.replay.empty()) {
        // A replay of other content would play another game: refused, as the game refuses it.
        UseGameArchives(kit->Files());
        const std::string difference = ContentDifference(record.content, ContentIdentity(kit->Files()));
        if (!difference.empty()) {
            std::fprintf(stderr, "tornelle-replay: %s: %s\n", options.replay.c_str(), difference.c_str());
            return 2;
        }
    }
    bool written = true;
    // The game's end, as the first frame in the game-over or all-clear state has it: frames
    // played past it (back to the title, into another game) change nothing.
    CReplayRecord reached;
    bool ended = false;
    CHostKit& k = *kit;
    CGameRunner runner(k, [&](const CGameMain& game, int frame) {
        if (!ended && CReplayRecorder::IsEnd(game.state)) {
            CReplayRecorder::SetOutcome(game, reached);
            ended = true;
        }
        if (trace)
            trace->Printf("%d %d %d %d %d %d %d %d %d\n", frame, game.state, game.stageIndex, game.cursor, game.life,
                          game.combo, game.score, game.frameCount, stopCountdown);
        if (draws)
            draws->Printf("%d %016llx %llu\n", frame,
                          static_cast<unsigned long long>(recording->HashCalls(recording->drawn)),
                          static_cast<unsigned long long>(recording->drawn.size()));
        auto list = options.lists.find(frame);
        if (list != options.lists.end()) {
            COutputFile file(list->second);
            for (const CDrawCall& call : recording->drawn) file.Write(recording->DescribeCall(call) + "\n");
            const std::string why = file.Close();
            if (!why.empty()) {
                std::fprintf(stderr, "tornelle-replay: cannot write %s\n", why.c_str());
                written = false;
            }
        }
        auto shot = options.shots.find(frame);
        if (shot != options.shots.end() && !k.SaveBackBuffer(shot->second)) {
            std::fprintf(stderr, "tornelle-replay: cannot write %s\n", shot->second.c_str());
            written = false;
        }
    });
    // The runner plays the presses and skips as a watched replay does; the run ends after the last
    // frame asked for.
    runner.Watch(record);
    const bool started = runner.Start() == 0;
    for (int frame = 1; started && frame <= record.frames; ++frame)
        if (!runner.Step()) break;
    bool asRecorded = true;
    if (started && !options.replay.empty()) {
        if (!ended) {
            // Its frames stop before the game's end: where it stands then.
            CReplayRecorder::SetOutcome(*runner.Game(), reached);
            reached.result = "unfinished";
        }
        std::printf("score %d stage %d result %s\n", reached.score, reached.stage, reached.result.c_str());
        if (record.score >= 0 && (reached.score != record.score || reached.stage != record.stage ||
                                  (!record.result.empty() && reached.result != record.result))) {
            std::fprintf(
                stderr,
                "tornelle-replay: %s ended %s with score %d at stage %d, but was kept %s with score %d at stage %d\n",
                options.replay.c_str(), reached.result.c_str(), reached.score, reached.stage, record.result.c_str(),
                record.score, record.stage);
            asRecorded = false;
        }
    }
    runner.Finish();
    for (COutputFile* file : {trace.get(), draws.get()}) {
        const std::string why = file ? file->Close() : "";
        if (!why.empty()) {
            std::fprintf(stderr, "tornelle-replay: cannot write %s\n", why.c_str());
            written = false;
        }
    }
    const std::string out = FlushStandardOutput();
    if (!out.empty()) {
        std::fprintf(stderr, "tornelle-replay: %s\n", out.c_str());
        written = false;
    }
    return started && written && asRecorded ? 0 : 1;
}
