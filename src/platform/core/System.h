#pragma once
// Engine systems (input, physics, navigation, rendering, audio...) plug into fixed points of
// the frame. Each is created on first use by World::system<T>() and lives as long as the world.

namespace tl {

class World;
class GameObject;

class System {
public:
    virtual ~System() = default;
    /// Start of the frame, before any component step: read devices, deliver taps and clicks.
    virtual void input(World&) {}
    /// After delayed calls and sequences: advance the simulation by dt scaled seconds (may be 0).
    virtual void physics(World&, float /*dt*/) {}
    /// After late steps: draw the frame.
    virtual void render(World&) {}
    /// After the frame's destroys and any scene load.
    virtual void endFrame(World&) {}
};

}  // namespace tl
