#pragma once
// What the game data asks of the cloud-save component that sits beside it on the same object.
// The cloud-save component implements this; without one, the game data makes no cloud requests.
#include "platform/core/Component.h"

namespace tl {

class CloudSave : public Component {
public:
    /// true: store the current progress as the saved game; false: fetch the saved game and put its
    /// values into the game data. Does nothing while the player is not signed in. Main thread.
    virtual void OpenSaveToCloud(bool saving) = 0;
};

}  // namespace tl
