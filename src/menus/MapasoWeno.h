#pragma once
// The map view of a level: the marker (this object, with its trail) follows the player over the
// level's second drawing 200 units to the right, and Mapeado switches between the player's camera
// and the map camera. While the map shows, a blocker takes the touches and the on-screen joystick
// no longer steers the player.
//
// Where the scene's tile map has its map drawing (MapTiles), the map camera and the background are
// fitted to it whenever the map opens: the whole drawing, framed by the background, centred in the
// screen above the map view's own controls (the blocker's title and Back button, along the bottom),
// as large as fits; distX and distY then hold where the fit put the camera, as an offset from the
// player's camera shifted to the map drawing. A scene without a drawing keeps the camera at distX
// and distY and the background just below it.
//
// Callbacks: start finds the player, the joystick and the camera and places the marker, the map
// camera and the background; update keeps the marker over the player (and the fit, while the map
// shows, on a resized screen).
#include "platform/core/GameObject.h"

namespace tl {

class MapasoWeno : public Component {
public:
    static constexpr float kMapOffset = 200;  // the map drawing lies this far to the right (+x)
    static constexpr const char* kDrawingName = "MapTiles";  // the tile map's map drawing
    static constexpr float kFrameCells = 0.75f;  // the background's margin around the drawing
    static constexpr float kScreenMargin = 8;    // pixels kept clear around the background

    Ref<GameObject> Maincamera, mapCamera, fondoMapa, blockTouch;
    float distX = 0, distY = 0;
    float sizeTrail = 1;

    void start() override;
    void update() override;
    /// Toggles between the normal view and the map.
    void Mapeado();

    bool mapShown() const { return mapaActivo_; }

    static void describe(TypeBuilder<MapasoWeno>& t);

private:
    /// Fits the map camera and the background to the map drawing; false without one.
    bool fitToDrawing();
    /// The top of the map view's own controls, in pixels from the screen's bottom (0: none shown).
    float controlsTop();

    Ref<GameObject> player_, joystick_, joysinterior_, joysexterior_, drawing_;
    bool mapaActivo_ = false;
};

}  // namespace tl
