// The scene's moving objects: the sprite record, placement, per-frame motion and the free-slot
// search of a pool.
#include <climits>

#include "game/game_main.h"

CSprite::CSprite() {
    for (std::int32_t& handle : handles) handle = -1;
}

void CGameMain::CObject::Reset(float newX, float newY, float newSize, std::int32_t newMotion) {
    x = newX;
    y = newY;
    size = newSize;
    motion = newMotion;
    vx = 0;
    vy = 0;
    timer = -1;
    frame = 0;
    angle = 0;
    scale = 1.0f;
}

void CGameMain::CObject::Animate() {
    const std::int32_t t = timer;
    if (t == 0) active = false;  // retired, but this call still moves it once
    switch (motion) {
        case Cycle:
            // Division truncates toward zero and % keeps the dividend's sign, as the tiles need.
            frame = 4 - ((t / 9) % 5);
            break;
        case Spin:
            angle = static_cast<float>(t * 0.3141592653589793);
            scale = static_cast<float>(t / 60.0 + 0.1);
            break;
        case Fall: vy = static_cast<float>(vy + 0.6); break;
        default: break;
    }
    if (t != INT_MIN) timer = t - 1;  // an unlimited timer counts down for years without overflow
    x += vx;
    y += vy;
}

std::int32_t FirstFreeIndex(const std::vector<CGameMain::CObject>& objects) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].active) return static_cast<std::int32_t>(i);
    return 0;
}
