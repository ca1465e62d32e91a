#pragma once
// A torch lying on the floor: the player walking over it picks it up (one more torch on the
// HUD), and it is gone half a second later, once its sound has been heard.
//
// Callbacks: start takes the pick-up sound; trigger enter picks the torch up, once.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace tl {

class TorchProp : public Component {
public:
    /// Seconds from the pick-up to the torch's removal.
    static constexpr float kRemoveDelay = 0.5f;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    bool taken() const { return taken_; }

    static void describe(TypeBuilder<TorchProp>&) {}

private:
    Ref<AudioSource> source_;
    bool taken_ = false;
};

}  // namespace tl
