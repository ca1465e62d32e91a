#pragma once
// Modules that build from a scene's tile map (navigation from the walkable grid, rendering from
// the tile grid) register here; the loader needs no knowledge of them.
#include <functional>
#include <map>
#include <string>

#include "platform/data/TileLayout.h"

namespace tl {

class World;

/// Called once a scene is built whole and valid, before any of its creation callbacks run (the
/// scene it replaces may still exist then). layout is nullptr for a scene without a tile map,
/// so that a consumer can drop what it built for the previous scene.
using LayoutConsumer = std::function<void(World&, const TileLayout* layout)>;

/// The consumers by name; one list per process, main thread only.
class LayoutConsumers {
public:
    static LayoutConsumers& instance();
    /// Adds a consumer, or replaces the one of that name (so module set-up may run twice).
    void add(std::string name, LayoutConsumer consumer);
    void remove(const std::string& name);
    /// Calls every consumer, in name order. Used by the scene loader.
    void notify(World& world, const TileLayout* layout) const;

private:
    std::map<std::string, LayoutConsumer> consumers_;
};

}  // namespace tl
