#include "progress/DevScreen.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/PuebaGP.h"

namespace tl {

void DevScreen::describe(TypeBuilder<DevScreen>& t) { t.op("CountDown", &DevScreen::CountDown); }

void DevScreen::start() {
    if (gameObject().destroying()) return;  // a later splash's copy of the game data
    if (auto* cloud = gameObject().getComponent<PuebaGP>()) {
        cloud->Initialize();
        return;
    }
    // Without the cloud component the splash must still end.
    logError("DevScreen on \"" + gameObject().path() + "\": no PuebaGP beside it; the games services stay off");
    startSequence("CountDown");
}

Sequence DevScreen::CountDown() {
    co_await waitSeconds(kSeconds);
    world().scenes().load(kNextScene);
}

}  // namespace tl
