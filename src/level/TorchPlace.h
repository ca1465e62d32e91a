#pragma once
// A wall support for a torch. While the player stands in its trigger carrying a torch, it
// previews the torch (torchSprite) with hint particles (ps) and lets the torch button place it;
// placed, it burns with its light (light1) for the rest of the level.
//
// Callbacks: start takes the support's renderer, animator and sound; trigger stay offers the
// support to a player with a torch; trigger exit takes the offer back. Placing switches the
// trigger off, and the exit that follows still runs on the disabled component: that is what
// keeps a second press from placing again.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace tl {

class TorchPlace : public Component {
public:
    /// Runs the support's animator from the start (unplaced supports otherwise hold it off).
    bool active = false;
    SpriteHandle torchSprite;
    Ref<GameObject> ps;
    Ref<GameObject> light1;
    Ref<GameObject> posLight;

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// Plays the placing sound.
    void PlaySound();
    /// Sets the torch on the support for good: its look, the "Placed" animation, its light.
    void PlaceTorch();

    static void describe(TypeBuilder<TorchPlace>& t);

private:
    void show(const SpriteHandle& sprite);

    Ref<SpriteRenderer> render_;
    SpriteHandle supportSprite_;
    Ref<Animator> anim_;
    Ref<AudioSource> source_;
};

}  // namespace tl
