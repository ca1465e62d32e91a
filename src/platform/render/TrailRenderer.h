#pragma once
// A ribbon behind a moving object: the render step records the object's position each frame
// (while emitting) and draws the recorded points younger than time seconds of game time,
// fading from color at the head to endColor at the tail. Disabled, it keeps its points but
// neither records nor draws.
#include <deque>

#include "platform/core/GameObject.h"

namespace tl {

class TrailRenderer : public Component {
public:
    /// Seconds of game time a point lasts.
    float time = 2;
    float width = 0.2f;
    float widthMultiplier = 1;
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    /// A new point is recorded once the object has moved this far from the last one.
    float minVertexDistance = 0.05f;
    bool emitting = true;
    int sortingOrder = 0;
    bool emissive = false;

    static void describe(TypeBuilder<TrailRenderer>& t);

    /// Forgets every recorded point.
    void Clear();

    struct Point {
        Vec2 position;
        double born;
    };
    /// Called by the render step once a frame with the game time: drops old points, records the
    /// object's position.
    void advance(double now);
    const std::deque<Point>& points() const { return points_; }

private:
    std::deque<Point> points_;
};

}  // namespace tl
