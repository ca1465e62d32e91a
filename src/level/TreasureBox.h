#pragma once
// A sarcophagus that holds a treasure. A tap from close by, while the game runs, opens it and
// one second later its treasure rises from its first child. The tutorial's sarcophagus also shows
// the hint panels while something touches it and it is still closed.
//
// Callbacks: start finds the player and the sarcophagus's parts; onTap opens; trigger stay and
// exit show and hide the tutorial hint. TreasureAppears is the delayed call that makes the treasure.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace tl {

class TreasureBox : public Component {
public:
    /// The farthest planar distance from the player that a tap opens the sarcophagus from.
    static constexpr float kOpenDistance = 2.0f;
    /// Seconds from the opening to the treasure rising.
    static constexpr float kTreasureDelay = 1.0f;

    bool tutorialBox = false;
    Ref<GameObject> canvasPanel;
    Ref<GameObject> sarcofagoPanel;
    Ref<GameObject> palancaPanel;
    Ref<Animator> panelAnim;
    Template treasure;

    void start() override;
    void onTap() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// Copies the treasure template to the first child's position, with the template's rotation.
    void TreasureAppears();
    /// Not opened yet.
    bool closed() const { return closed_; }

    static void describe(TypeBuilder<TreasureBox>& t);

private:
    bool showsHint() const { return closed_ && tutorialBox; }

    Ref<GameObject> treasurePos_;
    Ref<Animator> anim_;
    bool closed_ = true;
    Ref<GameObject> player_;
    Ref<AudioSource> source_;
    bool canOpen_ = false;
};

}  // namespace tl
