// The game's rule: the cursor runs round the ring, a click stops it a few frames later, and the
// stop is rated (board/rating.h) and scored, spawns its effects and ends the stop.
#include <algorithm>
#include <cmath>

#include "board/rating.h"
#include "board/ring.h"
#include "game/game_main.h"
#include "game/left_button.h"
#include "kit/kit.h"

namespace {
// Where thrown ingredients fly to: the trash can. They arrive after kThrowFrames frames.
constexpr float kTrashX = 117.0f;
constexpr float kTrashY = 205.0f;
constexpr int kThrowFrames = 60;
// Points per Great and per cooked dish, times the combo; life a Miss costs, times the rating.
constexpr std::int32_t kGreatPoints = 1000;
constexpr std::int32_t kDishPoints = 5000;
constexpr std::int32_t kLifePerRating = 5;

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
    const CStopRating rated = RateStop(currentStage, cursor);
    if (rated.collects >= 0) currentStage.collected[static_cast<std::size_t>(rated.collects)] = true;

    // The end of every stop: its square used, the countdown done, the state's frames from 0
    // (a cooked dish's frame is not advanced: StageClear starts at 0).
    frameCount = 0;
    if (rated.onRing) currentStage.panels[static_cast<std::size_t>(cursor)].used = true;
    state = rated.cooked ? StageClear : StopPause;
    stopCountdown = -1;

    const std::int32_t scoreBefore = score, lifeBefore = life;
    ScoreStop(rated);
    lastStop = {rated.rating, rated.cooked, score - scoreBefore, lifeBefore - life};
    if (rated.cooked)
        ++stops.dishes;
    else if (rated.rating == Great)
        ++stops.greats;
    else if (rated.rating == Miss)
        ++stops.misses;
    else
        ++stops.bads;
    stops.longestCombo = std::max(stops.longestCombo, combo);
    if (rated.cooked) {
        messageWindow.ShowBlank();
        return false;
    }
    SpawnStopEffects(rated.rating, rated.kind);
    if (life == 0) state = GameOver;
    return true;
}

void CGameMain::ScoreStop(const CStopRating& rated) {
    if (rated.cooked) {
        Kit().PlaySound(seCooked, kPlayBack, true);
        ++combo;
        score += kDishPoints * combo;
    } else if (rated.rating == Great) {
        ++combo;
        score += kGreatPoints * combo;
        Kit().PlaySound(seCorrect, kPlayBack, true);
    } else {
        life = std::max(0, life - kLifePerRating * rated.rating);
        combo = 0;
        Kit().PlaySound(seWrong, kPlayBack, true);
    }
}

void CGameMain::SpawnStopEffects(std::int32_t rating, std::int32_t kind) {
    const CPoint square = SquarePosition(cursor);
    const float x = static_cast<float>(square.x);
    const float y = static_cast<float>(square.y);

    // The rating pop-up, beside the square (to its right in the left column).
    const float popupX = square.x < 100 ? x + 32.0f : x - 5.0f;
    const std::int32_t ratingImages[3] = {imgGreat, imgMiss, imgBad};
    CSprite& popup = ratingSprites[rating];
    popup.handles[0] = ratingImages[rating];
    NewEffect(effects, popupX, y, Plain, &popup, 30);

    if (rating == Great || rating == Miss) NewEffect(effects, x, y, Cycle, SpriteAt(SpriteBurst), 45);

    if (rating == Miss && life != 0) {
        // The square's picture flies into the trash can, turning and shrinking.
        CObject& thrown = NewEffect(effects, x, y, Spin, SpriteAt(kind), kThrowFrames);
        const float dx = kTrashX - x;
        const float dy = kTrashY - y;
        const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        const double heading = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        const double speed = distance / kThrowFrames;
        thrown.vx = static_cast<float>(std::cos(heading) * speed);
        thrown.vy = static_cast<float>(std::sin(heading) * speed);
    }
}
