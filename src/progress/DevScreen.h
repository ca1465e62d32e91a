#pragma once
// The splash screen's flow: at start it has the PuebaGP beside it set the games services up and
// sign in (which starts CountDown), and CountDown opens "Menu" after 11 seconds of game time,
// whether or not the sign-in has finished. Sits on the game-data object of the splash scene.
#include "platform/core/GameObject.h"

namespace tl {

class DevScreen : public Component {
public:
    static constexpr float kSeconds = 11;
    static constexpr const char* kNextScene = "Menu";

    void start() override;
    Sequence CountDown();

    static void describe(TypeBuilder<DevScreen>& t);
};

}  // namespace tl
