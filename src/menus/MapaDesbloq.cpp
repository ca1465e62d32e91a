#include "menus/MapaDesbloq.h"

#include "platform/core/World.h"
#include "progress/DataManager.h"

namespace tl {

void MapaDesbloq::describe(TypeBuilder<MapaDesbloq>& t) { t.field("dataManager", &MapaDesbloq::dataManager); }

void MapaDesbloq::start() {
    dataManager = Ref<GameObject>(world().findWithTag("DataManager"));
    auto* d = dataManager ? dataManager->getComponent<DataManager>() : nullptr;
    const int index = world().scenes().active().number - 2;
    int stars = 0;
    // The save pads its record to every level; a level beyond it has never been won.
    if (d && index >= 0 && index < static_cast<int>(d->playerData.levelStats.size()))
        stars = d->playerData.levelStats[static_cast<std::size_t>(index)];
    if (stars <= 0) gameObject().setActive(false);
}

}  // namespace tl
