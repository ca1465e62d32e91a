#pragma once
// The benchmark world built from engine objects: walls and triggers as collider objects under
// a level root, the player as a hand-moved dynamic body walking the loop.
#include "physics/BenchWorld.h"
#include "platform/core/World.h"

namespace tl::bench {

class EngineScene {
public:
    explicit EngineScene(const BenchWorld& w);
    /// One frame of exactly 1/60 s of game time.
    void frame() { world_.step(kFrame); }
    int begins() const { return begins_; }
    int ends() const { return ends_; }
    Vec2 player() const { return player_->position().xy(); }

private:
    World world_;
    GameObject* player_ = nullptr;
    int begins_ = 0, ends_ = 0;
};

}  // namespace tl::bench
