#pragma once
// A level's frame of physics done by bare Box2D: a world with the level's fixed colliders (walls,
// sarcophagi, doors, levers, supports, torches, traps) as they stand now, and the moving bodies
// with their sensors: the player's circle, the mummy's and, in a level that has one, the robot's.
// Box2D makes no contacts between kinematic and static bodies, so after each step the agents'
// senses (the circles that are always on; the mummy's hit box is off between strikes) are tested
// against the fixed colliders their boxes touch, as any program on Box2D must to see an agent
// enter a trigger. And the player looks ahead by a ray along the way it faces, as the game does
// each frame to find the prop in front of it.
#include <box2d/box2d.h>

#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tl::bench {

struct RawLevelPhysics {
    static constexpr float kFrame = 1.0f / 60.0f;
    b2World world{b2Vec2(0, 0)};
    b2Body *player = nullptr, *mummy = nullptr, *robot = nullptr;

    RawLevelPhysics(World& w, Vec2 playerAt, Vec2 mummyAt, std::optional<Vec2> robotAt) {
        b2BodyDef fixed;
        b2Body* still = world.CreateBody(&fixed);
        std::vector<GameObject*> stack = w.roots();
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            for (auto& child : o->children()) stack.push_back(child.get());
            if (!o->activeInHierarchy() || o->getComponentInParent<Rigidbody>()) continue;
            const Vec2 at = o->position().xy();
            for (auto* box : o->getComponents<BoxCollider>()) {
                if (!box->enabled()) continue;
                b2PolygonShape s;
                s.SetAsBox(box->size.x / 2, box->size.y / 2, b2Vec2(at.x + box->offset.x, at.y + box->offset.y), 0);
                add(still, s, box->isTrigger);
            }
            for (auto* circle : o->getComponents<CircleCollider>()) {
                b2CircleShape s;
                s.m_p.Set(at.x + circle->offset.x, at.y + circle->offset.y);
                s.m_radius = circle->radius;
                add(still, s, circle->isTrigger);
            }
        }
        player = body(b2_dynamicBody, playerAt);
        b2CircleShape c;
        c.m_radius = 0.35f;
        player->CreateFixture(&c, 1);
        mummy = body(b2_kinematicBody, mummyAt);
        b2CircleShape senses;
        senses.m_radius = 0.5f;
        add(mummy, senses, true);
        b2PolygonShape hit;
        hit.SetAsBox(0.75f, 0.75f);
        add(mummy, hit, true);
        if (!robotAt) return;
        robot = body(b2_kinematicBody, *robotAt);
        b2CircleShape sting;
        sting.m_radius = 0.55f;
        add(robot, sting, true);
    }
    b2Body* body(b2BodyType type, Vec2 at) {
        b2BodyDef d;
        d.type = type;
        d.bullet = type == b2_dynamicBody;
        d.fixedRotation = true;
        d.position.Set(at.x, at.y);
        return world.CreateBody(&d);
    }
    static void add(b2Body* b, const b2Shape& s, bool sensor) {
        b2FixtureDef f;
        f.shape = &s;
        f.isSensor = sensor;
        b->CreateFixture(&f);
    }
    /// The player walks by move at 3.2 units a second; the agents stand where the engine's are.
    void frame(Vec2 move, Vec2 mummyAt, Vec2 robotAt = {}) {
        player->SetLinearVelocity(b2Vec2(move.x * 3.2f, move.y * 3.2f));
        mummy->SetTransform(b2Vec2(mummyAt.x, mummyAt.y), 0);
        if (robot) robot->SetTransform(b2Vec2(robotAt.x, robotAt.y), 0);
        world.Step(kFrame, 8, 3);
        overlaps = 0;
        for (b2Body* agent : {mummy, robot})
            if (agent) overlapsOf(*agent);
        if (move.x != 0 || move.y != 0) facing = b2Vec2(move.x, move.y);
        lookAhead();
    }
    /// Agent senses over fixed colliders after the last frame.
    int overlaps = 0;
    /// Whether the player's look-ahead ray met something in the last frame.
    bool sawSomething = false;

private:
    static constexpr float kLookAhead = 7.0f;
    b2Vec2 facing{1, 0};

    void lookAhead() {
        struct Nearest : b2RayCastCallback {
            b2Fixture* hit = nullptr;
            float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
                if (f->GetBody()->GetType() == b2_dynamicBody) return -1;  // not the player itself
                hit = f;
                return fraction;
            }
        } nearest;
        b2Vec2 way = facing;
        way.Normalize();
        const b2Vec2 from = player->GetPosition();
        world.RayCast(&nearest, from, from + kLookAhead * way);
        sawSomething = nearest.hit != nullptr;
    }

    void overlapsOf(b2Body& agent) {
        struct Query : b2QueryCallback {
            b2Body* self;
            b2Fixture* mine;
            int* found;
            bool ReportFixture(b2Fixture* other) override {
                if (other->GetBody() == self || other->GetBody()->GetType() == b2_dynamicBody) return true;
                if ((mine->IsSensor() || other->IsSensor()) &&
                    b2TestOverlap(mine->GetShape(), 0, other->GetShape(), 0, self->GetTransform(),
                                  other->GetBody()->GetTransform()))
                    ++*found;
                return true;
            }
        } query;
        query.self = &agent;
        query.found = &overlaps;
        for (b2Fixture* f = agent.GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() != b2Shape::e_circle) continue;
            query.mine = f;
            world.QueryAABB(&query, f->GetAABB(0));
        }
    }
};

}  // namespace tl::bench
