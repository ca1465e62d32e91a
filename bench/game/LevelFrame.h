#pragma once
// What the level benchmarks share beside the raw physics: the player's walk during the measured
// frames, where a tagged object stands, and how often the mummy searched a path.
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"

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

/// Path searches the loose mummy has made so far; 0 while none is loose.
inline double mummySearches(const World& w) {
    const GameObject* m = w.findWithTag("Mummy");
    const NavAgent* agent = m ? m->getComponent<NavAgent>() : nullptr;
    return agent ? static_cast<double>(agent->pathsPlanned()) : 0.0;
}

}  // namespace tl::bench
