// The browser build's entry: the program on the web kit, started when the page has loaded the
// content and the player's storage, its frames run from the page's animation frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "kit/numbers.h"
#include "kit/refresh_loop.h"
#include "kit/sjis.h"
#include "kit/web/web_page.h"
#include "shell/announcer.h"
#include "shell/board_play.h"
#include "shell/daily_seed.h"
#include "shell/frame_loop.h"
#include "shell/press_script.h"
#include "shell/player_settings.h"
#include "shell/program.h"
#include "shell/stored_merge.h"

namespace {
// Where the page puts the content (file.dat) before the program starts.
const char kContentFolder[] = "/content";
// Where the page puts the copies of a player's file to merge (tools/web/tornelle-storage.js).
const char kMergeFolder[] = "/tmp/tornelle-merge/";

std::unique_ptr<CHostKit> kit;
std::unique_ptr<CProgram> program;
CRefreshLoop loop;
CPressScript script;   // a scripted game's presses; the mouse plays when there are none, and after them
CAnnouncer announcer;  // what the page's live region says
std::unique_ptr<CSjisConverter> sjis;

bool scoresStoredElsewhere = false;  // another tab stored the high scores: shown at the next title

// The runner's scene, or null before the game has started.
CGameMain* Game() { return program && program->Runner() ? program->Runner()->Game() : nullptr; }

// After each frame, what the page changes outside the game's own keys: the stop flash at once,
// and the high-score table read again from the file, where another tab's scores are, once the
// title shows (before the title's table is announced).
void FollowPage() {
    CGameMain* game = Game();
    if (!game) return;
    const int flash = TakePageFlash();
    if (flash >= 0 && flash <= static_cast<int>(FlashMode::Off))
        game->flashOpacity = FlashOpacity(static_cast<FlashMode>(flash));
    scoresStoredElsewhere |= TakeStoredScoresChanged();
    if (scoresStoredElsewhere && game->state == Title) {
        scoresStoredElsewhere = false;
        game->highScores.clear();
        game->ReadScoreFile();
    }
}

// One animation frame of the page: nothing until the player has clicked to start, then the game
// frames due, each a frame of the program. After a wait (the paused game), the schedule starts
// again rather than count the wait as frames owed.
bool Refresh(double now, bool afterWait) {
    if (!PageStarted() || afterWait) loop.Restart();
    if (!PageStarted()) return true;
    const bool running = loop.Refresh(now, [] {
        const int next = program->Runner()->Frames() + 1;
        if (!script.Empty()) kit->OverrideMouse(next <= script.LastFrame() + 1 ? script.ButtonsAt(next) : -1);
        if (!program->Step()) return false;
        FollowPage();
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
// The stop flash's opacity in the game now (255 full, 85 soft, 0 off), -1 before it has started.
extern "C" int tornelle_flash() { return Game() ? Game()->flashOpacity : -1; }

// The score board's question on screen: 0 none, 1 the offer to send the game, 2 the player's
// name (the page shows its own field for it); -1 when the game plays with no board.
extern "C" int tornelle_board_question() {
    const CBoardPlay* board = program && program->Runner() ? program->Runner()->Board() : nullptr;
    return board ? static_cast<int>(board->Question()) : -1;
}
// The name the page's field gives (UTF-8) while the game asks it, as Enter gives the name typed
// in the game: the game asked about is sent under it; "" (Escape) sends nothing.
extern "C" void tornelle_board_give_name(const char* name) {
    CBoardPlay* board = program && program->Runner() ? program->Runner()->Board() : nullptr;
    if (board) board->GiveName(name ? name : "", *kit);
}
// The day ("YYYY-MM-DD") of the day's game being played, "" in any other game.
extern "C" const char* tornelle_daily_day() {
    return program && program->Runner() ? program->Runner()->DailyDay().c_str() : "";
}
// The seed of the day "YYYY-MM-DD" as decimal text (a double cannot hold every 64-bit number),
// "" for text that is no day: what the board's GET /api/daily gives.
extern "C" const char* tornelle_daily_seed(const char* day) {
    static std::string text;
    text = day && IsDay(day) ? std::to_string(DailySeed(day)) : "";
    return text.c_str();
}
// The score of the game on screen (0 before the game has started).
extern "C" int tornelle_score() { return Game() ? Game()->score : 0; }

namespace {
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Called by the page's storage while it holds the stored copy of the player's file at path: the
// copies it put in kMergeFolder (stored, base: as this tab last read or stored it, local: as the
// program left it; a missing one absent) merged into kMergeFolder/merged. Returns 1, or 0 when
// the merged file could not be written.
extern "C" int tornelle_merge_stored(const char* path) {
    const std::string folder = kMergeFolder;
    const std::string merged =
        MergeStoredFile(path, ReadWhole(folder + "stored"), ReadWhole(folder + "base"), ReadWhole(folder + "local"));
    std::ofstream out(folder + "merged", std::ios::binary | std::ios::trunc);
    out.write(merged.data(), static_cast<std::streamsize>(merged.size()));
    return out.good() ? 1 : 0;
}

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
    // Every game is kept as a replay in the page's storage, a scripted one too: the first game
    // takes the seed given (--seed), every other one the clock.
    bool seedUsed = !seedGiven;
    program = std::make_unique<CProgram>(*kit, [clock, seed, seedUsed]() mutable {
        if (seedUsed) return clock();
        seedUsed = true;
        return seed;
    });
    const int code = program->Begin(arguments);
    if (code != CProgram::kRunning) {
        TellPageEnded(code);
        return code;
    }
    TellPageReady();
    RunOnAnimationFrames(Refresh);
    return 0;
}
