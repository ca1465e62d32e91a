#pragma once
// The tutorial's hint beside the lever: shown while a circle collider (the player's) touches the
// lever, until a tap from close by dismisses it for good.
//
// Callbacks: trigger enter and exit show and hide the hint; onTap dismisses it.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace tl {

class PalancaTutorial : public Component {
public:
    /// The farthest planar distance from the player that a tap dismisses the hint from.
    static constexpr float kTapDistance = 1.0f;

    Ref<GameObject> canvasPanel, sarcofagoPanel, palancaPanel;
    Ref<Animator> panelAnim;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onTap() override;

    /// Not dismissed yet.
    bool closed() const { return closed_; }

    static void describe(TypeBuilder<PalancaTutorial>& t);

private:
    bool reactsTo(const Collider& other) const;

    bool tutorialBox_ = true;
    bool closed_ = true;
};

}  // namespace tl
