#pragma once
// A headless level built in code: the player with its PlayerCanvas and HUD treasure slots, and
// the parts the level objects and the mummy need (templates, animators, sounds, a log of errors).
// Frames step at 1/60 s in a scene numbered 3, "Level1".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyTypes.h"
#include "level/LevelTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerTypes.h"
#include "progress/ProgressTypes.h"

namespace tl::test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A controller with the bool "Open" and the int "Int", and one empty state.
inline std::shared_ptr<AnimatorController> parameterController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "parameters";
    c->addParameter("Open", ParamType::Bool);
    c->addParameter("Int", ParamType::Int);
    c->addState("Idle");
    return c;
}

/// A silent clip of the given length.
inline std::shared_ptr<const AudioClip> silence(const std::string& name, double seconds = 2) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(static_cast<std::size_t>(seconds * kAudioRate), 0.0f);
    return c;
}

class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        registerPhysicsTypes();
        registerNavTypes();
        registerAnimTypes();
        registerAudioTypes();
        registerRenderTypes();
        registerUiTypes();
        registerProgressTypes();
        registerPlayerTypes();
        registerLevelTypes();
        registerEnemyTypes();
        previous_ = setLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
        world.scenes().setSource([](World&, const SceneInfo&) { return true; });
        world.loadSceneNow({3, "Level1"});
    }
    ~LevelTest() override { setLogSink(std::move(previous_)); }

    /// The player tagged "Player": a kinematic body, a circle collider, a PlayerCanvas with three
    /// HUD treasure slots (inactive, each with an image as first child), three stars and a win panel.
    PlayerCanvas& makePlayer(Vec2 at = {0, 0}) {
        GameObject& p = world.createObject("Player");
        p.setTag("Player");
        p.setPosition(at);
        auto& body = p.addComponent<Rigidbody>();
        body.bodyType = "kinematic";
        p.addComponent<CircleCollider>().radius = 0.35f;
        auto& canvas = p.addComponent<PlayerCanvas>();
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = world.createObject("Slot" + std::to_string(i));
            world.createObject("Picture", &slot).addComponent<ui::Image>();
            slot.setActive(false);
            canvas.treasuresImg.push_back(&slot);
            GameObject& star = world.createObject("Star" + std::to_string(i));
            star.addComponent<ui::Image>();
            star.setActive(false);
            canvas.treasuresCollectedImg.push_back(&star);
        }
        GameObject& win = world.createObject("WinPanel");
        win.setActive(false);
        canvas.winPanel = &win;
        player = &p;
        return canvas;
    }
    PlayerCanvas& canvas() const { return *player->getComponent<PlayerCanvas>(); }

    /// A template carrying a sprite renderer with a sprite of the template's name.
    GameObject& spriteTemplate(const std::string& name) {
        GameObject& t = world.createTemplate(name);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        t.addComponent<SpriteRenderer>().sprite = sprite;
        return t;
    }

    /// Moves o by hand, as the player's movement does.
    static void moveTo(GameObject& o, Vec2 at) { o.setPosition({at.x, at.y, o.position().z}); }

    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.step(kFrame);
    }

    /// Root objects of the scene with that name.
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* o : world.roots())
            if (o->name() == name && !o->destroying()) out.push_back(o);
        return out;
    }

    /// True when a logged error holds every fragment.
    bool logged(std::initializer_list<std::string> fragments) const {
        for (const auto& e : errors) {
            bool all = true;
            for (const auto& f : fragments) all = all && e.find(f) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }

    std::vector<std::string> errors;  // outlives the world, whose teardown may still log
    World world;
    GameObject* player = nullptr;

private:
    LogSink previous_;
};

}  // namespace tl::test
