// The play screen, drawn every frame in every state: background, ring, recipe box, trash can,
// cursor, cook, life gauge, score, dialogue window and effects.
#include <algorithm>
#include <string>

#include "board/ring.h"
#include "board/scene_drawing.h"
#include "kit/kit.h"

namespace {
// Coordinates far off the screen are pinned before they become pixels, so an object that has
// fallen for hours still converts to an int.
int ToPixel(float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); }

// Pixels between the score and the combo mark beside it.
constexpr int kComboGap = 12;
}  // namespace

void DrawSpriteTile(const CSprite* sprite, std::int32_t tile, int cx, int cy, double scale, double angle) {
    if (!sprite || tile < 0 || tile >= CSprite::kSlots) return;
    Kit().DrawImageRotated(cx, cy, scale, angle, sprite->handles[tile], true, false);
}

void DrawObject(const CGameMain::CObject& object) {
    DrawSpriteTile(object.sprite, object.frame, ToPixel(object.x), ToPixel(object.y), object.scale, object.angle);
}

void CGameMain::DrawScene() {
    DrawPlayScreen();
    DrawOverlays();
}

void CGameMain::DrawPlayScreen() {
    CKit& kit = Kit();
    kit.SetBlend(kBlendAlpha, 150);
    kit.DrawImage(0, 0, imgBackground, false);
    kit.SetBlend(kBlendNone, 0);

    // Used squares are gone from the ring.
    for (std::size_t i = 0; i < currentStage.panels.size() && i < ring.size(); ++i)
        if (!currentStage.panels[i].used) DrawObject(ring[i]);

    // The recipe box: a red frame three pixels thick round a translucent black fill.
    for (int k = 0; k < 3; ++k) kit.DrawRect(100 + k, 100 + k, 380 - k, 184 - k, CKit::Colour(255, 0, 0), false);
    kit.SetBlend(kBlendAlpha, 80);
    kit.DrawRect(103, 103, 377, 181, CKit::Colour(0, 0, 0), true);
    kit.SetBlend(kBlendNone, 0);

    // Ingredients still needed are faint; collected ones are solid, with a tick.
    bool allCollected = true;
    for (std::size_t j = 0; j < currentStage.recipe.size(); ++j) {
        const bool collected = j < currentStage.collected.size() && currentStage.collected[j];
        allCollected = allCollected && collected;
        const int x = 137 + 64 * static_cast<int>(j);
        if (!collected) kit.SetBlend(kBlendAlpha, 150);
        DrawSpriteTile(SpriteAt(currentStage.recipe[j]), 0, x, 142, 1.0, 0.0);
        if (!collected) kit.SetBlend(kBlendNone, 0);
        if (collected) DrawTick(x, 142);
    }
    if (allCollected) kit.DrawImage(100, 130, imgGoCooking, true);

    kit.DrawImageRotated(132, 227, 1.0, 0.0, imgTrashCan, true, false);

    if (cursor >= 0) {
        const CPoint at = SquarePosition(cursor);
        kit.SetBlend(kBlendAlpha, 100);
        kit.DrawCircle(at.x, at.y, 32, CKit::Colour(255, 255, 255), true);
        kit.SetBlend(kBlendNone, 0);
    }

    DrawSpriteTile(SpriteAt(SpriteCook), (drawCounter % 60) / 30, 450, 210, 2.0, 0.0);

    const int gaugeRight = static_cast<int>(life * 1.98 + 100.0 + 1.0);
    kit.DrawRect(100, 260, 300, 280, CKit::Colour(0, 0, 0), false);
    kit.DrawRect(101, 261, gaugeRight, 279, CKit::Colour(0, 200, 255), true);
    kit.DrawRect(101, 275, gaugeRight, 279, CKit::Colour(0, 150, 205), true);

    DrawLifeNumber(life, font);
    DrawStageLabel(stageIndex, font);
    if (practice) DrawPracticeLabel(font);

    kit.DrawImage(170, 190, imgScore, true);
    // The all-clear screen shows the final score in red in the same place.
    if (state != AllClear) {
        kit.DrawFormat(180, 230, CKit::Colour(0, 0, 0), font, "%d", score);
        // The combo that multiplies the next points, beside the score once it is 2 or more: "×3".
        if (combo >= 2) {
            const int scoreWidth = kit.TextWidth(std::to_string(score), font);
            kit.DrawFormat(180 + std::max(scoreWidth, 0) + kComboGap, 230, CKit::Colour(255, 110, 0), font,
                           "\x81\x7E%d", combo);
        }
    }

    messageWindow.Update();

    for (const CObject& effect : effects)
        if (effect.active) DrawObject(effect);
}
