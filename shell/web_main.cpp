// The browser build's entry: the program on the web kit, started when the page has loaded the
// content and the player's storage, its frames run from the page's animation frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "kit/numbers.h"
#include "kit/refresh_loop.h"
#include "kit/sjis.h"
#include "kit/web/web_page.h"
#include "shell/announcer.h"
#include "shell/frame_loop.h"
#include "shell/press_script.h"
#include "shell/program.h"

namespace {
// Where the page puts the content (file.dat) before the program starts.
const char kContentFolder[] = "/content";

std::unique_ptr<CHostKit> kit;
std::unique_ptr<CProgram> program;
CRefreshLoop loop;
CPressScript script;  // a scripted game's presses; the mouse plays when there are none
CAnnouncer announcer;  // what the page's live region says
std::unique_ptr<CSjisConverter> sjis;

// The runner's scene, or null before the game has started.
const CGameMain* Game() { return program && program->Runner() ? program->Runner()->Game() : nullptr; }

// One animation frame of the page: nothing until the player has clicked to start, then the game
// frames due, each a frame of the program.
bool Refresh(double now) {
    if (!PageStarted()) {
        loop.Restart();
        return true;
    }
    const bool running = loop.Refresh(now, [] {
        if (!script.Empty()) kit->OverrideMouse(script.ButtonsAt(program->Runner()->Frames() + 1));
        if (!program->Step()) return false;
        const std::string news = announcer.AfterFrame(*Game(), *sjis);
        if (!news.empty()) AnnounceOnPage(news);
        return true;
    });
    if (running) {
        program->KeepChangedSettings();
        return true;
    }
    TellPageEnded(program->Finish());
    return false;
}
}  // namespace

// For the page's script and its tests: game frames run so far, the scene's state (-1 before the
// game has started), the opening story's page and whether the game is paused.
extern "C" int tornelle_frames() { return program && program->Runner() ? program->Runner()->Frames() : 0; }
extern "C" int tornelle_state() { return Game() ? Game()->state : -1; }
extern "C" int tornelle_story_page() { return storyPage; }
extern "C" int tornelle_paused() { return program && program->Runner() && program->Runner()->Paused() ? 1 : 0; }

// The page passes the options of its address: the program's own, and --seed N with --press LIST
// for a scripted game (the same input every time, as tornelle-replay gives it).
int main(int argc, char** argv) {
    kit = MakeWebKit();
    sjis = std::make_unique<CSjisConverter>();
    auto clock = [] { return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()); };
    std::uint64_t seed = clock();
    bool seedGiven = false;
    std::vector<std::string> arguments{"--data", kContentFolder};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--seed" && i + 1 < argc) {
            if (!ParseUnsigned64(argv[++i], seed)) std::fprintf(stderr, "tornelle: --seed takes a whole number\n");
            seedGiven = true;
        } else if (argument == "--press" && i + 1 < argc) {
            if (!script.Parse(argv[++i])) std::fprintf(stderr, "tornelle: --press takes frame numbers from 1\n");
        } else {
            arguments.push_back(argument);
        }
    }
    kit->SeedRandom(seed);
    // A player's games are seeded from the clock and kept as replays in the page's storage; a
    // scripted game keeps its seed and leaves no replay.
    const bool scripted = seedGiven || !script.Empty();
    program = std::make_unique<CProgram>(*kit, scripted ? std::function<std::uint64_t()>() : clock);
    const int code = program->Begin(arguments);
    if (code != CProgram::kRunning) {
        TellPageEnded(code);
        return code;
    }
    TellPageReady();
    RunOnAnimationFrames(Refresh);
    return 0;
}
