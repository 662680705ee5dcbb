// The playtest bot's choices: the worth of a stop, where the cursor will be, and the press.
#include "tools/playtest/playtest_bot.h"

#include <algorithm>
#include <vector>

#include "board/rating.h"

namespace {
constexpr int kLapFrames = 2 * kRingSquares;  // the cursor steps every second frame
constexpr int kLongestDelay = 5;              // a stop lands 1 to 5 frames after its press
}  // namespace

int StopWorth(const CGameMain::CStage& stage, std::int32_t square) {
    const CStopRating rated = RateStop(stage, square);
    return rated.rating == Great ? kStopGood : rated.rating == Bad ? kStopBad : kStopMiss;
}

std::int32_t CursorAhead(std::int32_t cursor, std::int32_t frameCount, int ahead) {
    // Frames ahead 1..n run with frameCount .. frameCount + n - 1; the even ones step.
    const int first = frameCount;
    const int last = frameCount + ahead - 1;
    const int evens = (last >= 0 ? last / 2 + 1 : 0) - (first > 0 ? (first - 1) / 2 + 1 : 0);
    return (cursor + evens) % kRingSquares;
}

int CPlaytestBot::AimAhead(const CGameMain& game, int soonest) const {
    // The earliest aim whose misses all fall on or after the soonest frame.
    const int earliest = soonest + jitter;
    // The worth of a stop in each frame ahead, then of a press in each frame ahead.
    const int reach = earliest + kLapFrames + 2 * jitter + kLongestDelay;
    std::vector<int> stopWorth(static_cast<std::size_t>(reach) + 1, 0);
    for (int ahead = 1; ahead <= reach; ++ahead)
        stopWorth[static_cast<std::size_t>(ahead)] =
            StopWorth(game.currentStage, CursorAhead(game.cursor, game.frameCount, ahead));
    auto pressWorth = [&](int ahead) {
        int sum = 0;
        for (int delay = 1; delay <= kLongestDelay; ++delay) sum += stopWorth[static_cast<std::size_t>(ahead + delay)];
        return sum;
    };
    auto aimWorth = [&](int ahead) {
        int sum = 0;
        for (int off = -jitter; off <= jitter; ++off) sum += pressWorth(ahead + off);
        return sum;
    };
    int best = earliest, bestWorth = pressWorth(earliest), bestAim = aimWorth(earliest);
    for (int ahead = earliest + 1; ahead < earliest + kLapFrames; ++ahead) {
        const int worth = pressWorth(ahead);
        if (worth < bestWorth) continue;
        const int aim = aimWorth(ahead);
        if (worth > bestWorth || aim > bestAim) {
            best = ahead;
            bestWorth = worth;
            bestAim = aim;
        }
    }
    return best;
}

int CPlaytestBot::ButtonsFor(const CGameMain& game) {
    // A plan lives only in Spinning: it ends with its press, and Spinning ends only with the stop
    // that press brings, so every other state finds none.
    bool press = false;
    switch (game.state) {
        case Title:
        case Story:
        case StartPrompt:
        case GameOver:
        case AllClear:
            press = !pressedLast;  // after a game, the restart: ignored until the scene takes it
            break;
        case Spinning:
            if (stopCountdown >= 0) break;  // a stop is on its way; another press would delay it
            if (pressIn < 0) {
                // A new press needs the button up in the frame before it.
                pressIn = AimAhead(game, pressedLast ? 2 : 1) + random.UpTo(2 * jitter) - jitter - 1;
            }
            press = pressIn == 0;
            pressIn = press ? -1 : pressIn - 1;
            break;
        default: break;
    }
    pressedLast = press;
    return press ? kMouseLeft : 0;
}
