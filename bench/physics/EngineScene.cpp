/*
 * Builds the benchmark level from engine objects and lets components drive it. Each world step
 * runs the walker, which places the player on the loop, while the trigger components count enter
 * and exit events into the scene's own totals. The walker keeps a pointer to the loaded world, so
 * that world must outlive the scene.
 */
#include "physics/EngineScene.h"

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace tl::bench {

namespace {

/// Sets the player's transform along the loop each frame, as game code moves the player.
class PathWalker : public Component {
public:
    const BenchWorld* loop = nullptr;
    void update() override {
        // Distance is accumulated and looked up afresh, so the position never depends on where
        // physics left the body. At 1/60 s a frame adds about 0.067 units.
        walked_ += kPlayerSpeed * world().deltaTime();
        gameObject().setPosition(loop->along(walked_));
    }

private:
    float walked_ = 0;
};

/// Counts the player's contacts with its trigger.
class TriggerCounter : public Component {
public:
    int* begins = nullptr;
    int* ends = nullptr;
    void onTriggerEnter(Collider&) override { ++*begins; }
    void onTriggerExit(Collider&) override { ++*ends; }
};

}  // namespace

EngineScene::EngineScene(const BenchWorld& w) {
    world_.system<PhysicsSystem>();
    GameObject& level = world_.createObject("level");
    int n = 0;
    for (const Rect& r : w.walls) {
        GameObject& o = world_.createObject("wall " + std::to_string(n++), &level);
        o.setPosition(r.centre);
        o.addComponent<BoxCollider>().size = r.size;
    }
    n = 0;
    for (Vec2 c : w.triggers) {
        GameObject& o = world_.createObject("trigger " + std::to_string(n++), &level);
        o.setPosition(c);
        auto& box = o.addComponent<BoxCollider>();
        box.size = {kTriggerSize, kTriggerSize};
        box.isTrigger = true;
        auto& counter = o.addComponent<TriggerCounter>();
        // All triggers share these two totals; the pointers lead into this scene, so it must stay
        // at its address while the world runs.
        counter.begins = &begins_;
        counter.ends = &ends_;
    }
    player_ = &world_.createObject("player");
    player_->setPosition(w.path.front());
    auto& rb = player_->addComponent<Rigidbody>();
    rb.freezeRotation = true;
    player_->addComponent<CircleCollider>().radius = kPlayerRadius;
    player_->addComponent<PathWalker>().loop = &w;
}

}  // namespace tl::bench
