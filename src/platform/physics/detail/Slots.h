#pragma once
// The physics world's records of the colliders and bodies it holds. Private to the module.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ShapeSnapshot.h"

namespace tl::detail {

struct ColliderSlot {
    Collider* collider = nullptr;  // nullptr: a free slot
    std::uint64_t serial = 0;
    int body = -1;  // index of the BodySlot it rides on, -1 for the static ground
    std::vector<b2Fixture*> fixtures;
    ShapeSnapshot built;
    bool dirty = false;  // queued for a rebuild
    bool solid = false;  // its fixtures are a static solid: not a trigger, on the ground or a static body
};

struct BodySlot {
    Rigidbody* rb = nullptr;  // nullptr: a free slot
    b2Body* body = nullptr;   // nullptr until built
    BodyType type = BodyType::Dynamic;
    std::string typeName;     // bodyType as built
    bool freezeRotation = false;
    float rotation = 0;       // the object's rotation (degrees) the body last took
    b2Vec2 target{0, 0};      // where the transform wants the body this step
    bool dirty = false;
};

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace tl::detail
