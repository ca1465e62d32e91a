#pragma once
// Reads a PhysicsWorld into plain debug-drawing data. Private to the module.
#include "platform/physics/PhysicsDebugView.h"

namespace tl::detail {

class PhysicsWorld;

/// The world's fixtures in world space, its announced contacts and this frame's rays.
PhysicsDebugView buildDebugView(const PhysicsWorld& world);

}  // namespace tl::detail
