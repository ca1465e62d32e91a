#pragma once
// Private to rendering: what one frame draws, gathered once and shared by every camera.
#include <vector>

#include "platform/render/RenderSystem.h"

namespace tl {

class Component;
class PointLight;
class LightOccluder;
class AmbientLight;
class ScreenEffects;
class TrailRenderer;

struct DrawItem {
    enum class Kind { Sprite, Tiles, Trail, Particles };
    Component* component;
    Kind kind;
    int order;
    float z;
    int layer;
    bool emissive;
};

struct FrameContents {
    /// Lower sortingOrder first, then farther (greater z) first, then scene order.
    std::vector<DrawItem> items;
    std::vector<PointLight*> lights;
    std::vector<LightOccluder*> occluders;
    std::vector<TrailRenderer*> trails;
    AmbientLight* ambient = nullptr;
    ScreenEffects* effects = nullptr;

    /// Every enabled renderer and light on an active object.
    static FrameContents gather(World& world);
};

}  // namespace tl
