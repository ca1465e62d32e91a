#pragma once
// Test parts for the animation module: components with fields of the kinds real ones have
// (a colour, a float, a bool, an int, a vector, a test asset), a collider-like base type, and a
// fixture that steps a world and collects logged errors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

/// A test asset with its own kind, standing in for sprites.
struct TestSprite {
    std::string name;
};
template <>
struct AssetKind<TestSprite> {
    static constexpr const char* name = "testsprite";
};

namespace animtest {

/// Stands in for a sprite renderer or an interface image; records the operations called on it.
struct Painter : Component {
    Color color;
    std::shared_ptr<const TestSprite> sprite;
    Vec2 offset;
    float weight = 0;
    bool flag = false;
    int frame = 0;
    std::string label;
    std::vector<std::string> calls;
    std::function<void()> onCollect;  // lets a test act from inside an event

    void Collect() {
        calls.push_back("Collect");
        if (onCollect) onCollect();
    }
    void Note(int v) { calls.push_back("Note " + std::to_string(v)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }

    static void describe(TypeBuilder<Painter>& t) {
        t.field("color", &Painter::color).looks();
        t.field("sprite", &Painter::sprite).looks();
        t.field("offset", &Painter::offset).looks();
        t.field("weight", &Painter::weight).looks();
        t.field("flag", &Painter::flag);
        t.field("frame", &Painter::frame);
        t.field("label", &Painter::label);
        t.op("Collect", &Painter::Collect);
        t.op("Note", &Painter::Note);
        t.op("Say", &Painter::Say);
        t.op("Scale", &Painter::Scale);
    }
};

/// A component with no operations, placed first to show events look past it.
struct Quiet : Component {};

/// A collider-like base and a derived shape, registered with its base like the physics types.
struct TestCollider : Component {
    static void describe(TypeBuilder<TestCollider>&) {}
};
struct TestBox : TestCollider {
    Vec2 size{1, 1};
    static void describe(TypeBuilder<TestBox>& t) {
        t.base<TestCollider>();
        t.field("size", &TestBox::size);
    }
};

/// The test sprites by name, as a resolver for loaders and keys for code-built clips.
struct Sprites {
    std::shared_ptr<const TestSprite> get(const std::string& name) {
        for (auto& s : all)
            if (s->name == name) return s;
        all.push_back(std::make_shared<const TestSprite>(TestSprite{name}));
        return all.back();
    }
    AssetKey key(const std::string& name) { return AssetKey::of(get(name), name); }
    std::vector<std::shared_ptr<const TestSprite>> all;
};

constexpr float kFrame = 1.0f / 60.0f;

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        registerAnimTypes();
        TL_REGISTER(Painter);
        TL_REGISTER(Quiet);
        TL_REGISTER(TestCollider);
        TL_REGISTER(TestBox);
        previous_ = setLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    ~AnimTest() override { setLogSink(std::move(previous_)); }

    /// An object with a Painter and an Animator playing controller c.
    Animator& animated(std::shared_ptr<const AnimatorController> c, const std::string& name = "Thing",
                       GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.addComponent<Painter>();
        auto& a = o.addComponent<Animator>();
        a.controller = std::move(c);
        return a;
    }
    static Painter& painter(Animator& a) { return *a.gameObject().getComponent<Painter>(); }

    /// Steps whole frames of `frame` seconds until `seconds` have passed.
    void run(float seconds, float frame = kFrame) {
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5f); i < n; ++i) world.step(frame);
    }

    /// True when some logged error contains every fragment.
    bool logged(std::initializer_list<std::string> fragments) const {
        for (const auto& e : errors) {
            bool all = true;
            for (const auto& f : fragments) all = all && e.find(f) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    World world;
    std::vector<std::string> errors;
    Sprites sprites;

private:
    LogSink previous_;
};

/// A controller with one state playing `clip`.
inline std::shared_ptr<AnimatorController> single(std::shared_ptr<const AnimationClip> clip, float stateSpeed = 1) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "single";
    c->addState("Play", std::move(clip), stateSpeed);
    return c;
}

}  // namespace animtest
}  // namespace tl
