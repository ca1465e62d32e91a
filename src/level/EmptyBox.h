#pragma once
// A sarcophagus with no treasure. A tap from as close as a full one needs, while the game runs,
// opens it all the same, so that the player sees and hears that it is empty: its animator's
// "Open" plays the lid sliding off an empty chest and its audio source the hollow sound.
// Nothing rises, and it opens once.
//
// Callbacks: start finds the player and the sarcophagus's parts; onTap opens.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace tl {

class EmptyBox : public Component {
public:
    void start() override;
    void onTap() override;

    /// Not opened yet.
    bool closed() const { return closed_; }

private:
    Ref<GameObject> player_;
    Ref<Animator> anim_;
    Ref<AudioSource> source_;
    bool closed_ = true;
};

}  // namespace tl
