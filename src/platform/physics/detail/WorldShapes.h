#pragma once
// Fixtures read back as world-space shapes. Private to the module.
#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/PhysicsSystem.h"

namespace tl::detail {

class PhysicsWorld;

/// A fixture's shape where its body stands now.
WorldShape worldShapeOf(const b2Fixture& f);
/// The pieces of every static solid the world holds (see PhysicsSystem::staticSolids).
std::vector<WorldShape> staticSolidsOf(const PhysicsWorld& world);

}  // namespace tl::detail
