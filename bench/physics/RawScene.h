#pragma once
// The same work on a bare Box2D world: the same bodies and fixtures, the player's velocity set
// from the same hand move, the same step, trigger contacts counted by a contact listener.
#include <box2d/box2d.h>

#include "physics/BenchWorld.h"

namespace tl::bench {

class RawScene {
public:
    explicit RawScene(const BenchWorld& w);
    void frame();
    int begins() const { return counter_.begins; }
    int ends() const { return counter_.ends; }
    Vec2 player() const { return position_; }

private:
    struct Counter : b2ContactListener {
        int begins = 0, ends = 0;
        void BeginContact(b2Contact* c) override { begins += c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(); }
        void EndContact(b2Contact* c) override { ends += c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(); }
    };
    const BenchWorld& world_;
    b2World box2d_{b2Vec2(0, 0)};
    b2Body* player_ = nullptr;
    Counter counter_;
    float walked_ = 0;
    Vec2 position_;  // stands for the player's transform
};

}  // namespace tl::bench
