// The sprite record's construction.
#include "game/game_object.h"

CSprite::CSprite() {
    for (std::int32_t& handle : handles) handle = -1;
}
