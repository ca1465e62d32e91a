#pragma once
// The lantern flash: the flash button spends oil to light two flash lights and to switch on,
// for 0.2 s, the trigger area (tagged "Flash") that stuns the mummy; 2 s later it is armed again.
// Callbacks: start disables the area; update re-arms.
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider.h"

namespace tl {

class PlayerCanvas;

class Flash : public Component {
public:
    static constexpr float kFlashTime = 0.2f;
    static constexpr float kRearmTime = 2.0f;

    float oilConsume = 5;
    Ref<PolygonCollider> flashCol;
    Ref<GameObject> flashLight1, flashLight2;

    void start() override;
    void update() override;
    void FlashBut();
    void DisableCol();
    bool armed() const { return canFlash_; }
    /// The part of the re-arming still to wait: 1 just after a flash, 0 once armed.
    float rearmLeft() const { return canFlash_ ? 0.0f : 1.0f - timer_ / kRearmTime; }
    /// The lantern holds oil enough for a flash.
    bool enoughOil() const;

    static void describe(TypeBuilder<Flash>& t);

private:
    void showLights(bool on);

    Ref<PlayerCanvas> canvas_;
    bool canFlash_ = true;
    float timer_ = 0;
};

}  // namespace tl
