#include "level/ReachRule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/DoorsController.h"
#include "level/Entrance.h"
#include "level/Lever.h"
#include "level/PalancaTutorial.h"
#include "level/TorchPlace.h"
#include "level/TreasureBox.h"
#include "level/TreasuresController.h"
#include "platform/core/World.h"
#include "platform/data/ValidationRules.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"

namespace tl {

namespace {

constexpr float kDefaultRadius = 0.35f;  // the player's, when its collider says nothing
constexpr float kOffStart = 0.5f;        // a start farther off the mesh stands in a wall

// An axis-aligned area in world space; a point when min == max.
struct Area {
    Vec2 min, max;
    float distance(Vec2 p) const {
        const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
        const float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
        return std::sqrt(dx * dx + dy * dy);
    }
    Vec2 centre() const { return (min + max) * 0.5f; }
};

// Somewhere the player must get: within reach of area.
struct Goal {
    const GameObject* object;
    std::string what;
    Area area;
    float reach;
};

std::string number(float v) {
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << v;
    return s.str();
}
std::string point(Vec2 p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }

void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

// The area an object's collider covers, placed at p (the object's own place unless copied elsewhere).
std::optional<Area> colliderArea(const GameObject& o, Vec2 p) {
    if (const auto* box = o.getComponent<BoxCollider>()) {
        const Vec2 c = p + box->offset, half = box->size * 0.5f;
        return Area{c - half, c + half};
    }
    if (const auto* circle = o.getComponent<CircleCollider>()) {
        const Vec2 c = p + circle->offset, half{circle->radius, circle->radius};
        return Area{c - half, c + half};
    }
    return std::nullopt;
}

Area pointArea(Vec2 p) { return {p, p}; }

NavObstacle boxObstacle(const Area& a) {
    return {{a.min, {a.max.x, a.min.y}, a.max, {a.min.x, a.max.y}}, {}, 0};
}

// A solid prop that a template puts at p, as the mesh leaves it out.
void addSolid(const Template& t, Vec2 p, std::vector<NavObstacle>& out) {
    if (!t.root) return;
    const auto* box = t.root->getComponent<BoxCollider>();
    if (box && !box->isTrigger)
        if (auto a = colliderArea(*t.root, p)) out.push_back(boxObstacle(*a));
}

struct Level {
    const GameObject* player = nullptr;
    float radius = kDefaultRadius;
    std::vector<Goal> goals;
    std::vector<NavObstacle> solids;
};

Level gather(const RuleInput& in) {
    Level level;
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            if (!level.player && o.tag() == "Player") {
                level.player = &o;
                if (const auto* c = o.getComponent<CircleCollider>()) level.radius = c->radius;
            }
            if (const auto* chamber = o.getComponent<TreasuresController>(); chamber && !chamber->tutorial)
                for (const Ref<GameObject>& pos : chamber->sarcophagusPos) {
                    if (!pos) continue;  // the chamber's own rule reports it
                    const Vec2 p = pos->position().xy();
                    level.goals.push_back({pos.get(), "sarcophagus position", pointArea(p), TreasureBox::kOpenDistance});
                    addSolid(chamber->sarcophagus, p, level.solids);
                }
            if (const auto* doors = o.getComponent<DoorsController>(); doors && doors->doorLevel)
                for (const Ref<GameObject>& spot : doors->leverPos) {
                    if (!spot) continue;  // the door rule reports it
                    const Vec2 p = spot->position().xy();
                    level.goals.push_back({spot.get(), "lever spot", pointArea(p), Lever::kTapDistance});
                    addSolid(doors->lever, p, level.solids);
                }
            const Vec2 p = o.position().xy();
            if (o.getComponent<Lever>()) level.goals.push_back({&o, "lever", pointArea(p), Lever::kTapDistance});
            if (o.getComponent<PalancaTutorial>())
                level.goals.push_back({&o, "lever", pointArea(p), PalancaTutorial::kTapDistance});
            if (o.getComponent<TorchPlace>())
                if (auto a = colliderArea(o, p)) level.goals.push_back({&o, "torch support", *a, -1});
            if (o.getComponent<Entrance>())
                if (auto a = colliderArea(o, p)) level.goals.push_back({&o, "exit", *a, -1});
        });
    // A trigger is reached when the player's body overlaps it.
    for (Goal& g : level.goals)
        if (g.reach < 0) g.reach = level.radius;
    return level;
}

NavGrid gridOf(const TileLayout& layout) {
    NavGrid grid = NavGrid::blocked(layout.nav.width, layout.nav.height, layout.nav.cellSize, layout.nav.origin);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) grid.setWalkable(x, y, layout.nav.at(x, y));
    return grid;
}

void checkReach(const RuleInput& in, RuleReport& report) {
    if (in.isTemplate || !in.layout || in.layout->nav.width == 0) return;
    Level level = gather(in);
    if (!level.player || level.goals.empty()) return;

    World scratch;
    auto& nav = scratch.system<NavigationSystem>();
    nav.setObstacleSource({[] { return std::uint64_t(1); }, [&level] { return level.solids; }});
    NavBuildSettings settings;
    settings.agentRadius = level.radius;
    if (!nav.build(gridOf(*in.layout), settings)) {
        report.error(nullptr, "layout", "no navigation mesh can be built to check what the player reaches: " + nav.lastError());
        return;
    }
    const Vec2 start = level.player->position().xy();
    const std::optional<Vec3> from = nav.nearestPoint(Vec3(start));
    if (!from || (from->xy() - start).length() > kOffStart) {
        report.error(level.player, "transform.position",
                     "the player starts at " + point(start) + ", off the navigation mesh (in a wall or outside the "
                     "walkable cells); expected a start on the floor");
        return;
    }
    for (const Goal& g : level.goals) {
        const Vec2 target = g.area.centre();
        const std::optional<Vec3> nearest = nav.nearestPoint(Vec3(target));
        const NavPath path = nav.findPath(*from, nearest.value_or(*from));
        const std::string at = "the " + g.what + " at " + point(target);
        if (!nearest || path.points.empty() || !path.complete) {
            report.error(g.object, "transform.position",
                         at + " cannot be reached from the player's start " + point(start) +
                             ": no path on the navigation mesh leads to the walkable point nearest it " +
                             (nearest ? point(nearest->xy()) : std::string("(none)")));
            continue;
        }
        const float gap = g.area.distance(path.points.back().xy());
        if (gap > g.reach)
            report.error(g.object, "transform.position",
                         at + " is out of the player's reach: the nearest the player can stand is " +
                             point(path.points.back().xy()) + ", " + number(gap) + " away; expected at most " +
                             number(g.reach));
    }
}

}  // namespace

void registerReachRule() { ValidationRules::instance().add(kReachRule, checkReach); }

}  // namespace tl
