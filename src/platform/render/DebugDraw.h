#pragma once
// World-space debug shapes (collider outlines, navigation paths) drawn over the world by every
// camera while enabled. Shapes are queued and drawn once by the next frame; providers are
// asked for their shapes every frame while enabled.
#include <functional>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace tl {

class DebugDraw {
public:
    /// Off by default; toggled by the app (a development key) or tests.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void toggle() { enabled_ = !enabled_; }

    /// Queue a shape for the next frame only (ignored while disabled).
    void line(Vec2 a, Vec2 b, Color c);
    void circle(Vec2 centre, float radius, Color c);
    void polygon(std::span<const Vec2> points, Color c);
    void rect(Vec2 min, Vec2 max, Color c);

    /// A provider queues its shapes each frame while enabled (physics, navigation); returns an id.
    using Provider = std::function<void(DebugDraw&)>;
    int addProvider(Provider p);
    void removeProvider(int id);

    /// One polyline in world units.
    struct Shape {
        std::vector<Vec2> points;
        Color color;
        bool closed = false;
    };
    /// The frame's shapes: providers asked, queued shapes added; clears the queue. Used by RenderSystem.
    std::vector<Shape> collect();

private:
    bool enabled_ = false;
    std::vector<Shape> queued_;
    struct Entry {
        int id;
        Provider fn;
    };
    std::vector<Entry> providers_;
    int nextId_ = 1;
};

}  // namespace tl
