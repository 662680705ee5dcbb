// Stage start: a fresh copy of the stage's record and its 28 ring pictures.
#include "board/ring.h"
#include "game/game_main.h"

CSprite* CGameMain::SpriteAt(std::int32_t i) const {
    if (i < 0 || i >= static_cast<std::int32_t>(sprites.size())) return nullptr;
    return sprites[static_cast<std::size_t>(i)].get();
}

void CGameMain::StartStage(std::int32_t stage) {
    // A stage the table does not hold starts empty rather than reading past the table.
    if (stage >= 0 && stage < static_cast<std::int32_t>(stages.size()))
        currentStage = stages[static_cast<std::size_t>(stage)];
    else
        currentStage = CStage();
    currentStage.collected.assign(currentStage.recipe.size(), false);

    state = StartPrompt;
    cursor = -1;
    ring.resize(kRingSquares);
    for (std::int32_t i = 0; i < kRingSquares; ++i) {
        CObject& object = ring[static_cast<std::size_t>(i)];
        CPoint centre = SquarePosition(i);
        object.Reset(static_cast<float>(centre.x), static_cast<float>(centre.y), 32.0f, Plain);
        const bool hasPanel = i < static_cast<std::int32_t>(currentStage.panels.size());
        object.sprite = hasPanel ? SpriteAt(currentStage.panels[static_cast<std::size_t>(i)].kind) : nullptr;
    }
    frameCount = 0;
    // A game's first stage always comes after the title and the story; a practice game's start
    // picture comes at once.
    if (stage == 0 && !practice) state = Title;
}
