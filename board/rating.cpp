// The rating of a stop against the recipe and the used squares.
#include "board/rating.h"

CStopRating RateStop(const CStage& stage, std::int32_t square) {
    CStopRating result;
    const bool onPanel = square >= 0 && square < static_cast<std::int32_t>(stage.panels.size());
    if (!onPanel) return result;  // a square the stage lacks is an unused empty square
    const CPanel& panel = stage.panels[static_cast<std::size_t>(square)];
    result.onRing = true;
    result.kind = panel.kind;

    // The first entry of the square's kind still needed is collected, whatever else follows.
    for (std::size_t i = 0; i < stage.recipe.size() && i < stage.collected.size(); ++i)
        if (stage.recipe[i] == panel.kind && !stage.collected[i]) {
            result.collects = static_cast<std::int32_t>(i);
            result.rating = Great;
            break;
        }
    bool allCollected = !stage.recipe.empty();
    for (std::size_t i = 0; i < stage.collected.size(); ++i)
        allCollected = allCollected && (stage.collected[i] || static_cast<std::int32_t>(i) == result.collects);

    if (panel.used) {
        result.rating = Bad;  // an ingredient matched above stays collected all the same
    } else if (panel.kind == kCookingSpot && allCollected) {
        result.cooked = true;
        result.rating = Great;
    }
    return result;
}
