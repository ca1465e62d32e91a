#pragma once
// An operation without effect that animation and scene data may call.
#include "platform/core/GameObject.h"

namespace tl {

class transicionLevel : public Component {
public:
    void transicionL() {}

    static void describe(TypeBuilder<transicionLevel>& t);
};

}  // namespace tl
