#pragma once
// The lever of a door level: a tap on it from at most 1.0 away opens the level's door (the
// object tagged "Door"): its "Open" animation and sound, the lever's pulled look and sound. Its
// collider goes off, so it takes no more taps.
//
// Callbacks: start takes the lever's sound; onTap pulls.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace tl {

class Lever : public Component {
public:
    /// The farthest planar distance from the player that a tap pulls the lever from.
    static constexpr float kTapDistance = 1.0f;

    SpriteHandle newSprite;

    void start() override;
    void onTap() override;

    /// The door the pull opened, if any.
    GameObject* door() const { return door_.get(); }

    static void describe(TypeBuilder<Lever>& t);

private:
    Ref<GameObject> door_;
    Ref<AudioSource> source_;
};

}  // namespace tl
