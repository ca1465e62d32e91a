/*
 * Draws what physics and navigation know as coloured outlines through the renderer's DebugDraw.
 * installDebugOverlay registers one provider for each of the two systems, and each provider
 * fetches fresh debug data whenever it is called. The key check is separate and has to be made
 * once a frame.
 */
#include "app/DebugOverlay.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/RenderSystem.h"

namespace tl::app {

namespace {
constexpr Color kSolid{0.3f, 0.9f, 0.4f, 0.9f}, kTrigger{1, 0.8f, 0.2f, 0.9f}, kContact{1, 0.3f, 0.3f, 1},
    kRay{0.5f, 0.8f, 1, 0.9f}, kMesh{0.4f, 0.5f, 1, 0.5f}, kPath{1, 0.4f, 1, 1};

void drawPhysics(World& w, DebugDraw& d) {
    const PhysicsDebugView view = w.system<PhysicsSystem>().debugView();
    for (const DebugShape& s : view.shapes) {
        const Color c = s.trigger ? kTrigger : kSolid;
        if (s.circle) d.circle(s.center, s.radius, c);
        else d.polygon(s.polygon, c);
    }
    for (const DebugContact& c : view.contacts) d.line(c.a, c.b, kContact);
    // A ray that hit is drawn only as far as the hit point, a miss to its full end.
    for (const DebugRay& r : view.rays) d.line(r.origin, r.hit ? r.point : r.end, kRay);
}

void drawNavigation(World& w, DebugDraw& d) {
    const NavDebugData data = w.system<NavigationSystem>().debugData();
    for (const auto& poly : data.polygons) d.polygon(poly, kMesh);
    for (const auto& agent : data.agents) {
        d.circle(agent.position, agent.radius, kPath);
        // Starting at 1 joins each point to the one before it; a path of fewer than two points
        // draws no line.
        for (std::size_t i = 1; i < agent.path.size(); ++i) d.line(agent.path[i - 1], agent.path[i], kPath);
    }
}
}  // namespace

void installDebugOverlay(World& world) {
    DebugDraw& debug = world.system<RenderSystem>().debugDraw();
    // The lambdas keep a reference to the world, so it must outlive every call to these providers.
    debug.addProvider([&world](DebugDraw& d) { drawPhysics(world, d); });
    debug.addProvider([&world](DebugDraw& d) { drawNavigation(world, d); });
}

void toggleDebugOverlayOnKey(World& world) {
    if (world.system<InputSystem>().getKeyDown("F3")) world.system<RenderSystem>().debugDraw().toggle();
}

}  // namespace tl::app
