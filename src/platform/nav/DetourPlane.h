#pragma once
// Private to the nav module: Detour headers and the mapping between our plane and Detour's.
// Detour is y up with the ground on x and z; our ground is x and y at z = 0.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/core/Math.h"

namespace tl::nav {

inline void toDetour(Vec2 p, float out[3]) {
    out[0] = p.x;
    out[1] = 0;
    out[2] = p.y;
}
inline Vec2 fromDetour(const float* v) { return {v[0], v[2]}; }

}  // namespace tl::nav
