#pragma once
// Contract other modules build on: an orthographic camera looking along +z at the x-y plane.
// Every active and enabled camera draws, lowest depth first, into its viewport rectangle.
// Viewport coordinates run 0..1 across the camera's rectangle from its bottom-left (z is the
// distance in front of the camera); screen coordinates are pixels of the whole output from
// its top-left, y down (multiply window points by Window::dpiScale() first).
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Graphics.h"

namespace tl {

class Camera : public Component {
public:
    /// Half the view's height in world units; the width follows the rectangle's aspect.
    float orthographicSize = 5;
    /// Cleared to before drawing (alpha 0: not cleared, the camera draws over what is there).
    Color backgroundColor{0, 0, 0, 1};
    /// The part of the screen drawn into, 0..1 from the bottom-left (a map view's corner).
    Vec2 viewportOrigin{0, 0};
    Vec2 viewportSize{1, 1};
    /// Cameras draw in ascending depth; the later draws over the earlier.
    int depth = 0;
    /// Layers drawn: bit n set draws objects on layer n.
    int cullingMask = -1;
    /// Light the view with the scene's ambient light and point lights (a map may go unlit).
    bool lit = true;
    /// Apply the scene's screen effects to this view.
    bool postProcessing = true;

    static void describe(TypeBuilder<Camera>& t);

    /// Width / height of the view.
    float aspect() const;
    /// Half extents of the view in world units.
    Vec2 halfExtents() const;
    /// The camera's rectangle in screen pixels.
    Rect pixelRect() const;
    /// Screen size in pixels as the render system has it (1280 x 720 when none).
    PixelSize screenSize() const;

    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    /// Screen pixels (y down) with z the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// Whether a screen pixel falls inside this camera's rectangle.
    bool containsScreenPoint(Vec2 screen) const;
    /// Every active and enabled camera, in drawing order (ascending depth, then creation).
    static std::vector<Camera*> active(World& world);
    /// The active camera whose rectangle holds the screen point, topmost first; nullptr if none.
    static Camera* atScreenPoint(World& world, Vec2 screen);
    /// The active camera with the tag "MainCamera", or else the first active camera.
    static Camera* main(World& world);
};

}  // namespace tl
