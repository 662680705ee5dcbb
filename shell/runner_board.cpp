// The runner's day's game and score board: D on the title, the board's questions holding the
// left button from the scene, and the board's answers and notices after each frame.
#include <cstdio>
#include <ctime>

#include "game/game_main.h"
#include "game/left_button.h"
#include "kit/host_kit.h"
#include "shell/daily_seed.h"
#include "shell/frame_loop.h"

bool CGameRunner::HandleDaily(const CKitEvents& events) {
    if (!events.dailyPressed) return false;
    dailyDay = UtcDay(std::time(nullptr));
    const std::uint64_t seed = DailySeed(dailyDay);
    // A new game from here, as after a game's end, so that its replay plays from a fresh start:
    // the seed, then the press on the title (given in the title's first frame).
    game->Init();
    if (recorder)
        recorder->BeginDaily(kit, frame, seed);
    else
        kit.SeedRandom(seed);
    dailyPressDue = true;
    return true;
}

bool CGameRunner::PressForDaily() {
    if (!dailyPressDue || game->state != Title) return false;
    dailyPressDue = false;
    leftButtonFrames = 0;
    kit.OverrideMouse(kMouseLeft);
    return true;
}

bool CGameRunner::HandleBoard(const CKitEvents& events) {
    const bool holding = board->HoldsClicks();
    bool pressed = false, down = false;
    if (holding) {
        down = (kit.MouseButtons() & kMouseLeft) != 0;
        pressed = down && leftButtonFrames == 0;
    }
    board->HandleEvents(events, pressed, *game, kit);
    if (!holding) return false;
    // The scene sees the button held since before this frame, never a new press: what went down
    // answered the question (or was held over from the game).
    leftButtonFrames = down ? 1 : 0;
    kit.OverrideMouse(down ? kMouseLeft : 0);
    return true;
}

void CGameRunner::FollowBoard() {
    board->AfterFrame(*game);
    for (const std::string& message : board->TakeMessages()) {
        std::fprintf(stderr, "tornelle: %s\n", message.c_str());
        boardView.ShowNotice(message);
    }
}
