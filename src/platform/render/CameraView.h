#pragma once
// Private to rendering: one camera's mapping from world units to screen pixels for a frame.
#include "platform/core/Math.h"
#include "platform/render/Graphics.h"

namespace tl {

class Camera;

struct CameraView {
    Rect rect;               // screen pixels
    Vec2 eye;                // world position at the rectangle's centre
    float rotation = 0;      // camera's world rotation, degrees counter-clockwise
    float unitPixels = 1;    // pixels per world unit
    Vec2 worldMin, worldMax; // world box the view can see
    int cullingMask = -1;

    static CameraView of(const Camera& c);
    Vec2 toPixel(Vec2 world) const;
    /// Screen angle (degrees clockwise, as Graphics takes it) of an object rotated worldDegrees.
    float screenAngle(float worldDegrees) const { return rotation - worldDegrees; }
    bool sees(Vec2 min, Vec2 max) const {
        return max.x >= worldMin.x && min.x <= worldMax.x && max.y >= worldMin.y && min.y <= worldMax.y;
    }
    bool seesLayer(int layer) const { return (cullingMask >> layer) & 1; }
};

}  // namespace tl
