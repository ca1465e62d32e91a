/*
 * Builds the level directly in Box2D and moves the player by velocity. Walls and sensors are
 * fixtures of one static body, and the listener counts their contacts. The loaded world is held by
 * reference and must outlive the scene.
 */
#include "physics/RawScene.h"

namespace tl::bench {

RawScene::RawScene(const BenchWorld& w) : world_(w) {
    box2d_.SetContactListener(&counter_);
    b2BodyDef groundDef;
    b2Body* ground = box2d_.CreateBody(&groundDef);
    auto addBox = [&](Vec2 centre, Vec2 size, bool sensor) {
        b2PolygonShape box;
        // SetAsBox takes half sizes; the ground body sits at the origin, so the centre is already
        // a world position.
        box.SetAsBox(size.x / 2, size.y / 2, b2Vec2(centre.x, centre.y), 0);
        b2FixtureDef def;
        def.shape = &box;
        def.friction = 0;
        def.isSensor = sensor;
        ground->CreateFixture(&def);
    };
    for (const Rect& r : w.walls) addBox(r.centre, r.size, false);
    for (Vec2 c : w.triggers) addBox(c, {kTriggerSize, kTriggerSize}, true);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(w.path.front().x, w.path.front().y);
    def.fixedRotation = true;
    def.bullet = true;
    player_ = box2d_.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kPlayerRadius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    fd.friction = 0;
    player_->CreateFixture(&fd);
    position_ = w.path.front();
}

void RawScene::frame() {
    walked_ += kPlayerSpeed * kFrame;
    const Vec2 target = world_.along(walked_);
    // The velocity that covers the gap in one step: 0.067 units in 1/60 s is 4 units a second.
    // Measuring from the last solved position also makes up for any push by a wall.
    player_->SetLinearVelocity((1.0f / kFrame) * b2Vec2(target.x - position_.x, target.y - position_.y));
    box2d_.Step(kFrame, 8, 3);
    const b2Vec2 p = player_->GetPosition();
    position_ = {p.x, p.y};
}

}  // namespace tl::bench
