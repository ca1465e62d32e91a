#pragma once
// An arrow zone: when the player walks into its trigger, it shows its tutorial arrows. It never
// hides them; the next dialogue to close does.
#include <vector>

#include "platform/core/GameObject.h"

namespace tl {

class TutorialArrows : public Component {
public:

    std::vector<Ref<GameObject>> arrows;

    void onTriggerEnter(Collider& other) override;

    static void describe(TypeBuilder<TutorialArrows>& t) { t.field("arrows", &TutorialArrows::arrows); }
};

}  // namespace tl
