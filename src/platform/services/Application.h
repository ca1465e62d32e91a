#pragma once
// The application's own requests to the frame loop: quitting. The loop that runs the world
// reads quitRequested() after each frame and ends. One per world: world.system<Application>().
#include "platform/core/System.h"

namespace tl {

class Application : public System {
public:
    explicit Application(World&) {}
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

private:
    bool quit_ = false;
};

}  // namespace tl
