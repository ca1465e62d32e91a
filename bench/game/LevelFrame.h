#pragma once
// What the level benchmarks share beside the raw physics: the player's walk during the measured
// frames, and where a tagged object stands.
#include "platform/core/World.h"

namespace tl::bench {

/// A square walked a second a side.
inline Vec2 walkAt(int frame) {
    static const Vec2 dirs[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return dirs[(frame / 60) % 4];
}

/// Where the object with this tag stands, or `otherwise` when there is none.
inline Vec2 placeOf(const World& w, const char* tag, Vec2 otherwise) {
    const GameObject* o = w.findWithTag(tag);
    return o ? o->position().xy() : otherwise;
}

}  // namespace tl::bench
