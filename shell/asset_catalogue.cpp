// The asset catalogue's table.
#include "shell/asset_catalogue.h"

#include "game/game_main.h"

namespace {
// The handle an asset fills: a field of the scene, or an entry of its dish pictures.
template <std::int32_t CGameMain::*field>
std::int32_t& Field(CGameMain& game) {
    // The field is a template argument, so every field gets a plain function of its own that fits
    // CAsset::handle without carrying any state.
    return game.*field;
}
template <int dish>
std::int32_t& Dish(CGameMain& game) {
    // A pointer to member cannot name one element of an array, so the dish pictures need this
    // second template. The index is not checked: it must lie within imgDish.
    return game.imgDish[dish];
}
}  // namespace

const std::vector<CAsset>& AssetCatalogue() {
    // Built on the first call and shared by later ones. Rows are filled by position: path, kind,
    // handle, sprite slot, tiles, layout, buffers, volume. Image rows therefore spell out -1 and 0
    // to reach the layout, and sound rows add {} to reach the buffers. Sprite rows have a null
    // handle, so look at kind before calling it. As examples, {280, 54, true} is at most 280 by 54
    // pixels, {64, 64} is exactly that size, and a sound ending in 3, 10 has three buffers and
    // volume 10, while one ending in 3 keeps the default 255.
    static const std::vector<CAsset> catalogue = {
        {"file/gra/cook.png", AssetKind::Sprite, nullptr, SpriteCookingSpot},
        {"file/gra/mugi.png", AssetKind::Sprite, nullptr, SpriteFlour},
        {"file/gra/satou.png", AssetKind::Sprite, nullptr, SpriteSugar},
        {"file/gra/milk.png", AssetKind::Sprite, nullptr, SpriteMilk},
        {"file/gra/egg.png", AssetKind::Sprite, nullptr, SpriteEgg},
        {"file/gra/choco.png", AssetKind::Sprite, nullptr, SpriteChocolate},
        {"file/gra/effect1.png", AssetKind::Sprite, nullptr, SpriteBurst, 5},
        {"file/gra/chara.png", AssetKind::Sprite, nullptr, SpriteCook, 2},
        {"file/gra/gocooking.png", AssetKind::Image, Field<&CGameMain::imgGoCooking>, -1, 0, {280, 54, true}},
        {"file/gra/miss.png", AssetKind::Image, Field<&CGameMain::imgMiss>, -1, 0, {128, 40, true}},
        {"file/gra/bad.png", AssetKind::Image, Field<&CGameMain::imgBad>, -1, 0, {128, 40, true}},
        {"file/gra/great.png", AssetKind::Image, Field<&CGameMain::imgGreat>, -1, 0, {128, 40, true}},
        {"file/gra/nicecooking.png", AssetKind::Image, Field<&CGameMain::imgNiceCooking>, -1, 0, {256, 52, true}},
        {"file/gra/start.png", AssetKind::Image, Field<&CGameMain::imgStart>, -1, 0, {206, 222, true}},
        {"file/gra/gomibako.png", AssetKind::Image, Field<&CGameMain::imgTrashCan>, -1, 0, {64, 64}},
        {"file/gra/score.png", AssetKind::Image, Field<&CGameMain::imgScore>, -1, 0, {100, 32, true}},
        {"file/gra/gameover.png", AssetKind::Image, Field<&CGameMain::imgGameOver>, -1, 0, {320, 64, true}},
        {"file/gra/cong.png", AssetKind::Image, Field<&CGameMain::imgCong>, -1, 0, {320, 64, true}},
        {"file/gra/haikei.png", AssetKind::Image, Field<&CGameMain::imgBackground>, -1, 0, {640, 480}},
        {"file/gra/highscore.png", AssetKind::Image, Field<&CGameMain::imgHighScore>, -1, 0, {140, 32, true}},
        {"file/gra/title.png", AssetKind::Image, Field<&CGameMain::imgTitle>, -1, 0, {320, 100}},
        {"file/se/basi.mp3", AssetKind::Sound, Field<&CGameMain::seCorrect>, -1, 0, {}, 3},
        {"file/se/goro.mp3", AssetKind::Sound, Field<&CGameMain::seWrong>, -1, 0, {}, 3},
        {"file/se/syaran.mp3", AssetKind::Sound, Field<&CGameMain::seDishShown>, -1, 0, {}, 3},
        {"file/se/pi.mp3", AssetKind::Sound, Field<&CGameMain::sePi>, -1, 0, {}, 3},
        {"file/se/tin.mp3", AssetKind::Sound, Field<&CGameMain::seCooked>, -1, 0, {}, 3},
        {"file/se/bi.mp3", AssetKind::Sound, Field<&CGameMain::seTick>, -1, 0, {}, 3, 10},  // the cursor's quiet tick
        {"file/gra/pann.png", AssetKind::Image, Dish<0>, -1, 0, {64, 64}},
        {"file/gra/kukki.png", AssetKind::Image, Dish<1>, -1, 0, {64, 64}},
        {"file/gra/hottoke.png", AssetKind::Image, Dish<2>, -1, 0, {64, 64}},
        {"file/gra/cake.png", AssetKind::Image, Dish<3>, -1, 0, {64, 64}},
        {"file/gra/purinn.png", AssetKind::Image, Dish<4>, -1, 0, {64, 64}},
        {"file/bgm/bgm1.mp3", AssetKind::Music, Field<&CGameMain::bgm>, -1, 0, {}, 3, 10},
    };
    // The table lives until the program ends, so callers may keep references to its rows.
    return catalogue;
}

CLayoutSize LayoutSize(const CAsset& asset) {
    // A sprite's own layout field is ignored. Five tiles give 320 by 64; 0 tiles, a whole picture,
    // counts as one and gives 64 by 64.
    if (asset.kind == AssetKind::Sprite) return CLayoutSize{kTileSize * (asset.tiles > 0 ? asset.tiles : 1), kTileSize};
    // Sound and music rows hold an empty layout, which comes out as 0 by 0.
    return asset.layout;
}
