#include "level/ReachRule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/DoorRot.h"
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

// A door and the lever that opens it: the lever must be reached with the door shut.
struct Door {
    const GameObject* spot;
    Area area;
    Goal lever;
};

struct Level {
    const GameObject* player = nullptr;
    float radius = kDefaultRadius;
    std::vector<Goal> goals;
    std::vector<NavObstacle> solids;
    std::vector<Door> doors;
};

// The door a door spot takes, as the door level places it: horizontal wins, neither is none.
const Template* doorAt(const DoorsController& doors, const GameObject& spot) {
    const auto* rot = spot.getComponent<DoorRot>();
    if (!rot) return nullptr;
    return rot->horizontal ? &doors.hDoor : rot->vertical ? &doors.vDoor : nullptr;
}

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
                for (std::size_t i = 0; i < doors->leverPos.size(); ++i) {
                    const Ref<GameObject>& spot = doors->leverPos[i];
                    if (!spot) continue;  // the door rule reports it
                    const Vec2 p = spot->position().xy();
                    const Goal lever{spot.get(), "lever spot", pointArea(p), Lever::kTapDistance};
                    level.goals.push_back(lever);
                    addSolid(doors->lever, p, level.solids);
                    const GameObject* doorSpot = i < doors->doorPos.size() ? doors->doorPos[i].get() : nullptr;
                    const Template* door = doorSpot ? doorAt(*doors, *doorSpot) : nullptr;
                    if (door && door->root)
                        if (auto a = colliderArea(*door->root, doorSpot->position().xy()))
                            level.doors.push_back({doorSpot, *a, lever});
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

// A level's navigation mesh in a scratch world of its own, built with the level's solids and any
// more it is given (a shut door), and what keeps the player from a goal on it.
class Reach {
public:
    Reach(const RuleInput& in, const Level& level) : level_(level), grid_(gridOf(*in.layout)) {
        nav_.setObstacleSource({[this] { return revision_; }, [this] {
                                    std::vector<NavObstacle> all = level_.solids;
                                    all.insert(all.end(), extra_.begin(), extra_.end());
                                    return all;
                                }});
        settings_.agentRadius = level.radius;
    }
    /// Builds the mesh with these solids besides the level's; false with why when it cannot.
    bool build(std::vector<NavObstacle> extra, std::string& why) {
        extra_ = std::move(extra);
        ++revision_;
        if (!nav_.build(grid_, settings_)) return why = nav_.lastError(), false;
        return true;
    }
    std::optional<Vec3> nearest(Vec2 p) { return nav_.nearestPoint(Vec3(p)); }
    /// What keeps the player at from from g, or nothing.
    std::optional<std::string> problem(Vec3 from, const Goal& g) {
        const Vec2 start = level_.player->position().xy();
        const Vec2 target = g.area.centre();
        const std::optional<Vec3> at = nav_.nearestPoint(Vec3(target));
        const NavPath path = nav_.findPath(from, at.value_or(from));
        const std::string what = "the " + g.what + " at " + point(target);
        if (!at || path.points.empty() || !path.complete)
            return what + " cannot be reached from the player's start " + point(start) +
                   ": no path on the navigation mesh leads to the walkable point nearest it " +
                   (at ? point(at->xy()) : std::string("(none)"));
        const float gap = g.area.distance(path.points.back().xy());
        if (gap > g.reach)
            return what + " is out of the player's reach: the nearest the player can stand is " +
                   point(path.points.back().xy()) + ", " + number(gap) + " away; expected at most " + number(g.reach);
        return std::nullopt;
    }

private:
    World scratch_;
    NavigationSystem& nav_ = scratch_.system<NavigationSystem>();
    const Level& level_;
    NavGrid grid_;
    NavBuildSettings settings_;
    std::vector<NavObstacle> extra_;
    std::uint64_t revision_ = 1;
};

void checkReach(const RuleInput& in, RuleReport& report) {
    if (in.isTemplate || !in.layout || in.layout->nav.width == 0) return;
    const Level level = gather(in);
    if (!level.player || level.goals.empty()) return;
    Reach reach(in, level);
    std::string why;
    if (!reach.build({}, why)) {
        report.error(nullptr, "layout", "no navigation mesh can be built to check what the player reaches: " + why);
        return;
    }
    const Vec2 start = level.player->position().xy();
    const std::optional<Vec3> from = reach.nearest(start);
    if (!from || (from->xy() - start).length() > kOffStart) {
        report.error(level.player, "transform.position",
                     "the player starts at " + point(start) + ", off the navigation mesh (in a wall or outside the "
                     "walkable cells); expected a start on the floor");
        return;
    }
    for (const Goal& g : level.goals)
        if (auto p = reach.problem(*from, g)) report.error(g.object, "transform.position", *p);
    // A lever opens its door from outside: it must be reached with that door shut.
    for (const Door& d : level.doors) {
        if (!reach.build({boxObstacle(d.area)}, why)) continue;  // a door no mesh can be built round
        if (auto p = reach.problem(*from, d.lever))
            report.error(d.lever.object, "transform.position",
                         "with the door at \"" + d.spot->path() + "\" shut, " + *p);
    }
}

}  // namespace

void registerReachRule() { ValidationRules::instance().add(kReachRule, checkReach); }

}  // namespace tl
