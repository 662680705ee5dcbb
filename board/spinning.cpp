// The game's rule: the cursor runs round the ring, a click stops it a few frames later, and the
// stop is rated (Great, Miss, Bad) or cooks the dish.
#include <algorithm>
#include <cmath>

#include "board/ring.h"
#include "game/game_main.h"
#include "kit/kit.h"
#include "game/left_button.h"

namespace {
// Where thrown ingredients fly to: the trash can. They arrive after kThrowFrames frames.
constexpr float kTrashX = 117.0f;
constexpr float kTrashY = 205.0f;
constexpr int kThrowFrames = 60;

// Claims the first free effect slot and places a new effect there.
CGameMain::CObject& NewEffect(std::vector<CGameMain::CObject>& effects, float x, float y, std::int32_t motion,
                              CSprite* sprite, std::int32_t timer) {
    if (effects.empty()) effects.resize(kEffectSlots);  // Init makes the pool; never index an empty one
    CGameMain::CObject& effect = effects[static_cast<std::size_t>(FirstFreeIndex(effects))];
    effect.Reset(x, y, 20.0f, motion);
    effect.sprite = sprite;
    effect.active = true;
    effect.timer = timer;
    return effect;
}
}  // namespace

bool CGameMain::StepSpinning() {
    if (frameCount % 2 == 0) {
        ++cursor;
        if (frameCount % 3 == 0) Kit().PlaySound(seTick, kPlayBack, true);
    }
    if (cursor >= kRingSquares) cursor -= kRingSquares;

    if (frameCount > 0 && frameCount % 120 == 0) messageWindow.NextMessage();

    // A press while a stop is pending draws a fresh countdown.
    if (leftButtonFrames == 1) stopCountdown = Kit().Random(4) + 1;

    if (stopCountdown == 0) return EvaluateStop();
    if (stopCountdown > 0) --stopCountdown;
    return true;
}

bool CGameMain::EvaluateStop() {
    Kit().StopSound(seTick);

    // A square the stage does not have (a short table) rates as an unused empty square.
    CPanel missing{-1, false};
    const bool onPanel = cursor >= 0 && cursor < static_cast<std::int32_t>(currentStage.panels.size());
    CPanel& panel = onPanel ? currentStage.panels[static_cast<std::size_t>(cursor)] : missing;
    std::vector<std::int32_t>& recipe = currentStage.recipe;
    std::vector<bool>& collected = currentStage.collected;

    std::int32_t rating = Miss;
    for (std::size_t i = 0; i < recipe.size() && i < collected.size(); ++i) {
        if (recipe[i] == panel.kind && !collected[i]) {
            collected[i] = true;
            rating = Great;
            break;
        }
    }

    if (panel.used) {
        rating = Bad;  // an ingredient matched above stays collected all the same
    } else if (panel.kind == 0 && !recipe.empty() &&
               std::all_of(collected.begin(), collected.end(), [](bool c) { return c; })) {
        frameCount = 0;
        panel.used = true;
        state = StageClear;
        stopCountdown = -1;
        Kit().PlaySound(seCooked, kPlayBack, true);
        ++combo;
        score += 5000 * combo;
        messageWindow.ShowBlank();
        return false;
    }

    const CPoint square = SquarePosition(cursor);
    const float x = static_cast<float>(square.x);
    const float y = static_cast<float>(square.y);

    // The rating pop-up, beside the square (to its right in the left column).
    const float popupX = square.x < 100 ? x + 32.0f : x - 5.0f;
    const std::int32_t ratingImages[3] = {imgGreat, imgMiss, imgBad};
    CSprite& popup = ratingSprites[rating];
    popup.handles[0] = ratingImages[rating];
    if (rating != Great) life = std::max(0, life - 5 * rating);
    NewEffect(effects, popupX, y, Plain, &popup, 30);

    if (rating == Great || rating == Miss) NewEffect(effects, x, y, Cycle, SpriteAt(SpriteBurst), 45);

    if (rating == Miss && life != 0) {
        // The square's picture flies into the trash can, turning and shrinking.
        CObject& thrown = NewEffect(effects, x, y, Spin, SpriteAt(panel.kind), kThrowFrames);
        const float dx = kTrashX - x;
        const float dy = kTrashY - y;
        const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        const double heading = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        const double speed = distance / kThrowFrames;
        thrown.vx = static_cast<float>(std::cos(heading) * speed);
        thrown.vy = static_cast<float>(std::sin(heading) * speed);
    }

    frameCount = 0;
    panel.used = true;
    state = StopPause;
    stopCountdown = -1;

    if (rating == Great) {
        ++combo;
        score += 1000 * combo;
        Kit().PlaySound(seCorrect, kPlayBack, true);
    } else {
        combo = 0;
        Kit().PlaySound(seWrong, kPlayBack, true);
    }
    if (life == 0) state = GameOver;
    return true;
}
