// The object classes every game object and the scene share: the root with its two virtual
// operations, the moving picture object, the sprite record and the motion kinds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The root of every game object. Slot 0 is Init, slot 1 is Update. Objects are never deleted
// through a base pointer, so the destructor is not virtual.
class CGameObject {
public:
    virtual void Init() = 0;
    virtual void Update() = 0;

protected:
    ~CGameObject() = default;
};

// The base of scenes.
class CGameScene : public CGameObject {
protected:
    ~CGameScene() = default;
};

// A block of image handles: slot 0 for a sprite of one image, slots 0, 1, ... for the tiles of
// a tiled image, row by row. Unused slots hold -1.
struct CSprite {
    static constexpr int kSlots = 101;
    CSprite();
    std::array<std::int32_t, kSlots> handles;
};

// What Animate changes besides the position. Any other value behaves as Plain.
enum MotionKind : std::int32_t {
    Plain = 0,  // moves by its velocity only
    Cycle = 1,  // cycles frame through tiles 0 to 4, one tile per 9 frames
    Spin = 2,   // turns and shrinks as its timer runs down
    Fall = 3,   // gains 0.6 pixels per frame of downward speed
};

// A picture that moves.
class CActionObject : public CGameObject {
public:
    // One collision circle of an object; the game keeps the list but never fills it.
    struct HitCircle {
        float x = 0, y = 0, radius = 0;
    };

    void Init() override {}
    void Update() override {}

    float x = 0;                       // centre, pixels from the screen's left edge
    float y = 0;                       // centre, pixels from the screen's top edge (y grows downward)
    float vx = 0;                      // pixels per frame
    float vy = 0;                      // pixels per frame, positive downward
    float size = 0;                    // nominal size in pixels; nothing reads it
    bool active = false;               // alive: moved and drawn; an inactive effect is a free pool slot
    std::int32_t timer = 0;            // frames left: retired by the Animate that finds it at 0; -1 = no limit
    std::int32_t frame = 0;            // tile of sprite to draw
    struct CSprite* sprite = nullptr;  // not owned
    std::vector<HitCircle> hitCircles;
    std::int32_t motion = Plain;  // a MotionKind
    float angle = 0;              // radians, clockwise on screen
    float scale = 1;              // 1.0 = natural size
};
