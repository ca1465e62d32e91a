/*
 * Keeps named callbacks in one map, created at first use, and runs them in turn; a callback must
 * not remove itself while notify is running it.
 */
#include "platform/data/LayoutConsumers.h"

namespace tl {

LayoutConsumers& LayoutConsumers::instance() {
    static LayoutConsumers consumers;
    return consumers;
}

void LayoutConsumers::add(std::string name, LayoutConsumer consumer) { consumers_[std::move(name)] = std::move(consumer); }

void LayoutConsumers::remove(const std::string& name) { consumers_.erase(name); }

void LayoutConsumers::notify(World& world, const TileLayout* layout) const {
    for (auto& [_, consumer] : consumers_) consumer(world, layout);
}

}  // namespace tl
