#pragma once
// The debug overlay (F3): colliders, trigger contacts and rays from physics, and the navigation
// mesh with every agent's path, drawn over the world.
namespace tl {
class World;
}

namespace tl::app {

/// Hands physics' and navigation's shapes to the renderer's debug drawing, off until toggled.
void installDebugOverlay(World& world);
/// Switches the overlay when its key was pressed this frame.
void toggleDebugOverlayOnKey(World& world);

}  // namespace tl::app
