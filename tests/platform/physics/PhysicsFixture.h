#pragma once
// A small physics scene kit: walls, triggers, a hand-moved player, and a component that writes
// every contact and tap it hears into a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tl::test {

using Lines = std::vector<std::string>;
inline constexpr float kFrame = 1.0f / 60.0f;

/// Writes "<event> <own object> <other object>" for each contact, and "tap <own object>".
class ContactLog : public Component {
public:
    Lines* lines = nullptr;
    void onTriggerEnter(Collider& other) override { add("enter", other); }
    void onTriggerStay(Collider& other) override { add("stay", other); }
    void onTriggerExit(Collider& other) override { add("exit", other); }
    void onTap() override { lines->push_back("tap " + gameObject().name()); }

private:
    void add(const char* what, Collider& other) {
        lines->push_back(std::string(what) + " " + gameObject().name() + " " + other.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTypes();
        previousSink_ = setLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override { setLogSink(previousSink_); }

    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }

    GameObject& object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.setPosition({at.x, at.y, 0});
        return o;
    }
    ContactLog& logged(GameObject& o) {
        auto& log = o.addComponent<ContactLog>();
        log.lines = &lines;
        return log;
    }
    BoxCollider& box(GameObject& o, Vec2 size, bool trigger) {
        auto& b = o.addComponent<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    /// A static wall: a solid box without a body.
    BoxCollider& wall(const std::string& name, Vec2 centre, Vec2 size) { return box(object(name, centre), size, false); }
    /// A static trigger box that logs its contacts.
    BoxCollider& trigger(const std::string& name, Vec2 centre, Vec2 size = {1, 1}) {
        GameObject& o = object(name, centre);
        logged(o);
        return box(o, size, true);
    }
    /// A logged object with a body of the given type and a circle collider.
    GameObject& mover(const std::string& name, Vec2 at, const char* bodyType, float radius = 0.35f,
                      bool trigger = false) {
        GameObject& o = object(name, at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.bodyType = bodyType;
        rb.freezeRotation = true;
        auto& c = o.addComponent<CircleCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        logged(o);
        return o;
    }
    /// Moves o by hand, as game code does, then runs one frame.
    void walk(GameObject& o, Vec2 by, float frame = kFrame) {
        o.setPosition(o.position() + Vec3{by.x, by.y, 0});
        world.step(frame);
    }
    /// Lines that start with prefix.
    Lines with(const std::string& prefix) const {
        Lines out;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    Lines lines;  // outlives the world, whose teardown may still report
    std::vector<std::string> errors;
    World world;

private:
    LogSink previousSink_;
};

}  // namespace tl::test
