#pragma once
// The map view of a level: the marker (this object, with its trail) follows the player over the
// level's second drawing 200 units to the right, and Mapeado switches between the player's camera
// and the map camera. While the map shows, a blocker takes the touches and the on-screen joystick
// no longer steers the player.
//
// Callbacks: start finds the player, the joystick and the camera and places the marker, the map
// camera and the background; update keeps the marker over the player.
#include "platform/core/GameObject.h"

namespace tl {

class MapasoWeno : public Component {
public:
    static constexpr float kMapOffset = 200;  // the map drawing lies this far to the right (+x)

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
    Ref<GameObject> player_, joystick_, joysinterior_, joysexterior_;
    bool mapaActivo_ = false;
};

}  // namespace tl
