// The whole shared benchmark world through the engine, as a Godot peer builds it, and one JSON
// line of what a run cost and did:
//   bench_world --mode logic    headless: the player walking its loop as a body against the
//                               walls, 40 counting triggers, 2 agents chasing on the mesh, as
//                               bodies that meet the walls alone
//   bench_world --mode render   the same in a 1280 x 720 window (vsync off), lit: ambient dark,
//                               10 point lights, 80 sprites, the tiles, and a HUD of interface
//                               widgets (3 icons, 4 labels rewritten every frame); with
//                               --screenshot FILE, the last frame as PNG
// A run is 60 warm-up frames and 1800 measured frames of exactly 1/60 s. Of each frame:
// physics is every system's physics step (Box2D, its contact callbacks, the agents), render is
// the render step (world, lights, interface), process is the rest (input, interface layout,
// component steps, delayed calls, late steps). The trigger counts and the agents' closest
// distances to the player cover the whole run from the start of the loop: proof of the work.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/AmbientLight.h"
#include "platform/render/Camera.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "world/SharedWorld.h"

namespace tl::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Notes when the frame's steps begin: created first, its hooks run before every other system's.
struct FrameStart : System {
    explicit FrameStart(World&) {}
    void input(World&) override { frame = Clock::now(); }
    void physics(World&, float) override { physicsBegins = Clock::now(); }
    void render(World&) override { renderBegins = Clock::now(); }
    Clock::time_point frame, physicsBegins, renderBegins;
};
/// And when they end: created last, its hooks run after every other system's.
struct FrameEnd : System {
    explicit FrameEnd(World&) {}
    void physics(World&, float) override { physicsEnds = Clock::now(); }
    void render(World&) override { renderEnds = Clock::now(); }
    Clock::time_point physicsEnds, renderEnds;
};

/// Walks its object round the loop by hand, as game code moves the player; the camera follows.
class LoopWalker : public Component {
public:
    const SharedWorld* shared = nullptr;
    GameObject* camera = nullptr;
    void update() override {
        walked_ += kPlayerSpeed * world().deltaTime();
        gameObject().setPosition(shared->along(walked_));
        if (camera) camera->setPosition({gameObject().position().x, gameObject().position().y, -10});
    }

private:
    float walked_ = 0;
};

struct Counts {
    int enters = 0, exits = 0;
    std::set<const GameObject*> touched;
};

/// Counts the player's contacts with its trigger.
class TriggerCounter : public Component {
public:
    Counts* counts = nullptr;
    const GameObject* player = nullptr;
    void onTriggerEnter(Collider& other) override {
        if (&other.gameObject() != player) return;
        ++counts->enters;
        counts->touched.insert(&gameObject());
    }
    void onTriggerExit(Collider& other) override {
        if (&other.gameObject() == player) ++counts->exits;
    }
};

/// Chases the player as game code writes it: a new destination every frame; notes how close it came.
class Chaser : public Component {
public:
    const GameObject* player = nullptr;
    float closest = 1e9f;
    void start() override { agent_ = gameObject().getComponent<NavAgent>(); }
    void update() override {
        agent_->setDestination(player->position());
        closest = std::min(closest, (player->position().xy() - gameObject().position().xy()).length());
    }

private:
    NavAgent* agent_ = nullptr;
};

/// The HUD the interface module draws: 3 icons and 4 labels whose text changes every frame.
class HudLabels : public Component {
public:
    std::vector<ui::Text*> labels;
    void update() override {
        ++frame_;
        labels[0]->text = "Oil " + std::to_string(100 - frame_ % 100) + "%";
        labels[1]->text = "Time " + std::to_string(frame_ / 3600) + ":" + std::to_string(frame_ / 60 % 60);
        labels[2]->text = "Torches " + std::to_string(frame_ % 7);
        labels[3]->text = "Frame " + std::to_string(frame_);
    }

private:
    long frame_ = 0;
};

struct Scene {
    GameObject* player = nullptr;
    std::vector<Chaser*> chasers;
    Counts counts;
};

// The peer's layers: the player meets the walls and the triggers, the agents the walls alone.
void defineLayers() {
    const std::string problem = CollisionLayers::instance().define(
        {CollisionLayers::kDefault, "walls", "player", "agents"},
        {{"agents", "agents"}, {"agents", "player"}, {"agents", CollisionLayers::kDefault}});
    if (!problem.empty()) throw std::runtime_error("collision layers: " + problem);
}

void buildLogic(World& w, const SharedWorld& s, Scene& out) {
    defineLayers();
    // Navigation before physics: the physics step then sees where the agents walked this frame.
    NavigationSystem& nav = w.system<NavigationSystem>();
    w.system<PhysicsSystem>();
    std::string error;
    auto grid = NavGrid::fromRows(s.rows, ".TSLA", error);
    if (!grid || !nav.build(*grid, kAgentRadius))
        throw std::runtime_error("navigation mesh: " + (grid ? nav.lastError() : error));
    GameObject& level = w.createObject("Level");
    for (const WallBox& b : s.walls) {
        GameObject& o = w.createObject("Wall", &level);
        o.setPosition(b.centre());
        auto& box = o.addComponent<BoxCollider>();
        box.size = b.size;
        box.collisionLayer = "walls";
    }
    out.player = &w.createObject("Player");
    out.player->setTag("Player");
    out.player->setPosition(s.loop.front());
    out.player->addComponent<Rigidbody>().freezeRotation = true;
    auto& body = out.player->addComponent<CircleCollider>();
    body.radius = kPlayerRadius;
    body.collisionLayer = "player";
    out.player->addComponent<LoopWalker>().shared = &s;
    for (Vec2 c : s.triggers) {
        GameObject& o = w.createObject("Trigger", &level);
        o.setPosition(c);
        auto& box = o.addComponent<BoxCollider>();
        box.size = {kTriggerSize, kTriggerSize};
        box.isTrigger = true;
        auto& counter = o.addComponent<TriggerCounter>();
        counter.counts = &out.counts;
        counter.player = out.player;
    }
    // Bodies that meet the walls alone: nothing pushes an agent off its path.
    for (Vec2 start : s.agentStarts) {
        GameObject& o = w.createObject("Agent");
        o.setPosition(start);
        o.addComponent<Rigidbody>().freezeRotation = true;
        auto& circle = o.addComponent<CircleCollider>();
        circle.radius = kAgentRadius;
        circle.collisionLayer = "agents";
        NavAgent& a = o.addComponent<NavAgent>();
        a.speed = kAgentSpeed;
        a.acceleration = 0;
        a.stoppingDistance = kStoppingDistance;
        a.radius = kAgentRadius;
        Chaser& c = o.addComponent<Chaser>();
        c.player = out.player;
        out.chasers.push_back(&c);
    }
}

GameObject& widget(World& w, GameObject& canvas, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject& o = w.createObject("Widget", &canvas);
    auto& rt = o.addComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

void buildRendered(World& w, Graphics& g, const SharedWorld& s, Scene& scene) {
    RenderSystem& rs = w.system<RenderSystem>();
    rs.setGraphics(g);
    rs.sprites().setRoot(TOMBLIGHT_SOURCE_DIR "/assets/sprites");
    w.system<ui::UiSystem>();
    std::string error;
    auto sprite = [&](const char* name) {
        SpriteHandle h = rs.sprites().find(name, &error);
        if (!h) throw std::runtime_error(error);
        return h;
    };
    w.createObject("Ambient").addComponent<AmbientLight>().color = {0.08f, 0.08f, 0.12f, 1};
    auto& map = w.createObject("Tiles").addComponent<TileMapRenderer>();
    map.tiles = {sprite("test/tile#floor"), sprite("test/tile#wall")};
    map.resize(s.width, s.height);
    for (int r = 0; r < s.height; ++r)
        for (int x = 0; x < s.width; ++x)
            map.setTile(x, s.height - 1 - r, s.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#');
    const SpriteHandle prop = sprite("test/torch#lit1");  // 8 px at 16 a unit: 0.5 units
    for (Vec2 c : s.sprites) {
        GameObject& o = w.createObject("Sprite");
        o.setPosition(c);
        o.addComponent<SpriteRenderer>().sprite = prop;
    }
    for (Vec2 c : s.lights) {
        GameObject& o = w.createObject("Light");
        o.setPosition(c);
        auto& l = o.addComponent<PointLight>();
        l.radius = 5;
        l.color = {1, 0.7f, 0.4f, 1};
    }
    scene.player->addComponent<SpriteRenderer>().sprite = sprite("test/character#idle");
    w.createObject("Lantern", scene.player).addComponent<PointLight>().radius = 4;
    GameObject& camera = w.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.setPosition({s.loop.front().x, s.loop.front().y, -10});
    camera.addComponent<Camera>().orthographicSize = 10.125f / 2;
    scene.player->getComponent<LoopWalker>()->camera = &camera;

    GameObject& canvas = w.createObject("HUD");
    canvas.addComponent<ui::Canvas>().referenceResolution = {1280, 720};
    const SpriteHandle icon = sprite("test/character#idle");
    for (int i = 0; i < 3; ++i)
        widget(w, canvas, {0, 1}, {24.0f + 56.0f * static_cast<float>(i), -20}, {48, 48}).addComponent<ui::Image>().sprite =
            icon;
    auto& hud = canvas.addComponent<HudLabels>();
    for (int i = 0; i < 4; ++i) {
        auto& t = widget(w, canvas, {0, 1}, {24, -84.0f - 36.0f * static_cast<float>(i)}, {400, 32}).addComponent<ui::Text>();
        t.fontSize = 28;
        t.color = {1, 0.94f, 0.78f, 1};
        hud.labels.push_back(&t);
    }
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

int run(bool rendered, const char* screenshot) {
    registerPhysicsTypes();
    registerNavTypes();
    registerRenderTypes();
    registerUiTypes();
    const SharedWorld shared = loadSharedWorld(TOMBLIGHT_SOURCE_DIR "/bench/data/world-60x40.txt");
    std::unique_ptr<Window> window;
    if (rendered) {
        window = Window::create({.title = "bench_world", .width = 1280, .height = 720, .vsync = false, .resizable = false});
        if (!window) throw std::runtime_error("no window: run under xvfb-run");
    }
    World w(WorldOptions{1, !rendered});
    FrameStart& start = w.system<FrameStart>();
    Scene scene;
    buildLogic(w, shared, scene);
    if (rendered) buildRendered(w, window->graphics(), shared, scene);
    FrameEnd& end = w.system<FrameEnd>();

    std::vector<double> frame, physics, process, render;
    for (int f = 0; f < kWarmUpFrames + kFrames; ++f) {
        const auto t0 = Clock::now();
        if (window) window->pumpEvents();
        w.step(kFrame);
        const auto t1 = Clock::now();
        if (f < kWarmUpFrames) continue;
        frame.push_back(micros(t1 - t0));
        physics.push_back(micros(end.physicsEnds - start.physicsBegins));
        render.push_back(rendered ? micros(end.renderEnds - start.renderBegins) : 0);
        process.push_back(frame.back() - physics.back() - render.back());
    }
    if (screenshot && !w.system<RenderSystem>().screenshot(screenshot)) throw std::runtime_error("cannot write the screenshot");
    std::string closest;
    for (const Chaser* c : scene.chasers) closest += (closest.empty() ? "" : ",") + std::to_string(c->closest);
    std::printf("{\"engine\":\"tomblight\",\"mode\":\"%s\",\"frames\":%d,\"frame_us_p50\":%.1f,\"frame_us_p90\":%.1f,"
                "\"physics_us_p50\":%.1f,\"process_us_p50\":%.1f,\"render_us_p50\":%.1f,\"trigger_enters\":%d,"
                "\"trigger_exits\":%d,\"triggers_touched\":%zu,\"agent_min_dist\":[%s]}\n",
                rendered ? "render" : "logic", kFrames, percentile(frame, 0.5), percentile(frame, 0.9),
                percentile(physics, 0.5), percentile(process, 0.5), percentile(render, 0.5), scene.counts.enters,
                scene.counts.exits, scene.counts.touched.size(), closest.c_str());
    return 0;
}

}  // namespace
}  // namespace tl::bench

int main(int argc, char** argv) {
    const bool rendered = argc >= 3 && std::strcmp(argv[2], "render") == 0;
    const bool ok = argc >= 3 && std::strcmp(argv[1], "--mode") == 0 && (rendered || std::strcmp(argv[2], "logic") == 0) &&
                    (argc == 3 || (argc == 5 && rendered && std::strcmp(argv[3], "--screenshot") == 0));
    if (!ok) {
        std::fprintf(stderr, "usage: bench_world --mode logic|render [--screenshot FILE (render only)]\n");
        return 2;
    }
    try {
        return tl::bench::run(rendered, argc == 5 ? argv[4] : nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_world: %s\n", e.what());
        return 1;
    }
}
