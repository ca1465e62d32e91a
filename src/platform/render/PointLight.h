#pragma once
// A soft round light added into the light map by every lit camera while its object is active
// and the light is enabled. Brightness at distance d: intensity * (1 - d / radius) ^ falloff.
// Light occluders in reach cast shadows; their edges soften with the flame's size.
#include "platform/core/GameObject.h"

namespace tl {

class PointLight : public Component {
public:
    float radius = 4;
    Color color{1, 0.85f, 0.6f, 1};
    float intensity = 1;
    /// 1 is a linear fade to the edge; higher keeps the light tighter round its centre.
    float falloff = 2;
    /// Radius of the flame in world units: the larger, the wider a shadow's soft edge.
    float sourceRadius = 0.35f;

    static void describe(TypeBuilder<PointLight>& t);
};

}  // namespace tl
