#pragma once
// A door spot of a door level: which way a door placed there faces. horizontal wins when both
// are set; with neither, the spot takes a lever but no door.
#include "platform/core/GameObject.h"

namespace tl {

class DoorRot : public Component {
public:
    bool horizontal = false;
    bool vertical = false;

    static void describe(TypeBuilder<DoorRot>& t) {
        t.field("horizontal", &DoorRot::horizontal).field("vertical", &DoorRot::vertical);
    }
};

}  // namespace tl
