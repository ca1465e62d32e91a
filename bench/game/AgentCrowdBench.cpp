// Many agents on the benchmark world: 100 and 1000 agents patrolling between random points,
// without bodies and with a dynamic body each, through the engine beside bare Detour (and bare
// Box2D for the bodies) doing the same walking in the same run. The cost per agent should not
// grow with the number of agents, with bodies or without.
//   arg 0: agents; arg 1: 0 no bodies, 1 bodies on the agents' layer (they pass through each
//   other), 2 bodies on a layer that collides with itself (they push each other).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "app/CollisionLayerSetup.h"
#include "nav/BenchWorld.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "Stats.h"

namespace tl::bench {
namespace {

using Clock = std::chrono::steady_clock;
// Both sides take their radius, speed, stopping distance and time step from here, so a change
// applies equally to each.
constexpr float kRadius = BenchWorld::kAgentRadius, kSpeed = 2.0f, kStop = 0.2f, kFrame = BenchWorld::kFrame;
// The first 30 frames are stepped but not recorded, which keeps the starts and first plans out of
// the 300 measured ones.
constexpr int kWarmUp = 30, kFrames = 300, kPoints = 256;

double nanos(Clock::time_point a, Clock::time_point b) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
}

/// Random places on walkable cells, the same every run.
std::vector<Vec2> patrolPoints(const NavGrid& g) {
    std::vector<Vec2> cells;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.isWalkable(x, y)) cells.push_back({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    // The fixed seed makes the generator's numbers the same everywhere; how the distribution turns
    // them into floats is left to the standard library, so points may differ slightly between
    // platforms.
    std::mt19937 rng(7);
    // Less than the 0.5 from a cell's centre to its edge, so a shifted point stays inside its
    // walkable cell.
    std::uniform_real_distribution<float> jitter(-0.12f, 0.12f);
    std::vector<Vec2> out;
    for (int i = 0; i < kPoints; ++i) {
        // Needs at least one walkable cell. The same cell can be drawn more than once.
        const Vec2 c = cells[rng() % cells.size()];
        out.push_back({c.x + jitter(rng), c.y + jitter(rng)});
    }
    return out;
}

/// Agent i starts at point i and walks to points i+1, i+2, ... in turn.
Vec2 routePoint(const std::vector<Vec2>& points, int agent, int leg) {
    // Agent 7 on leg 2 goes to point (259 + 2) % 256 = 5. As 37 and 256 share no factor, the first
    // 256 agents start at different points; after that the starts repeat, so with 1000 agents each
    // point is the start of three or four.
    return points[static_cast<std::size_t>(agent * 37 + leg) % points.size()];
}

// Game code's patrol: a new destination once the last one is reached.
struct Patrol : Component {
    // Borrowed from AgentCrowd, which sets it together with index before the first step; the list
    // must outlive the world.
    const std::vector<Vec2>* points = nullptr;
    // Leg 0 is the starting place. The leg is raised before each use, so the first destination is
    // leg 1, as on the bare side.
    int index = 0, leg = 0, arrivals = 0;
    NavAgent* agent = nullptr;
    // Expects a NavAgent on the same object, which AgentCrowd adds before this component.
    void start() override {
        agent = gameObject().getComponent<NavAgent>();
        agent->setDestination(Vec3(routePoint(*points, index, ++leg)));
    }
    void update() override {
        // Being without a path is not an arrival: such an agent keeps waiting and gets no new
        // destination from here.
        if (!agent->hasPath() || agent->remainingDistance() > agent->stoppingDistance) return;
        ++arrivals;
        agent->setDestination(Vec3(routePoint(*points, index, ++leg)));
    }
};

/// The same patrols with bare Detour corridors and, for bodies, a bare Box2D world whose
/// solver may push an agent off its corridor: it rejoins it along the surface.
class RawPatrols {
public:
    // Keeps references to the mesh and the points, so both must outlive this object. Every agent
    // is placed and given its first path here, outside the timed frames.
    RawPatrols(const dtNavMesh& mesh, int polygons, const std::vector<Vec2>& points, int count, int bodies)
        : query_(dtAllocNavMeshQuery()), points_(points), world_(b2Vec2(0, 0)), agents_(static_cast<std::size_t>(count)) {
        // The search gets a node for each polygon and a few spare, at least 64 and at most 65535,
        // the limit of Detour's default 16-bit node indices. A mesh of 20 polygons gets 64.
        query_->init(&mesh, std::clamp(polygons + 16, 64, 65535));
        // One shared path buffer with a slot for each polygon, since a path visits a polygon at
        // most once. The corner buffer holds three floats per point and two points more than that:
        // 100 polygons give 102 points, or 306 floats.
        path_.resize(static_cast<std::size_t>(polygons));
        corners_.resize(3 * (path_.size() + 2));
        for (int i = 0; i < count; ++i) {
            Agent& a = agents_[static_cast<std::size_t>(i)];
            dtPolyRef ref = 0;
            float at[3];
            nearest(routePoint(points, i, 0), ref, at);
            a.corridor.init(polygons + 1);
            // The corridor must stand on its starting polygon before plan runs, because plan
            // searches from the corridor's first polygon and position.
            a.corridor.reset(ref, at);
            plan(a, routePoint(points, i, ++a.leg));
            if (bodies == 0) continue;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Detour's ground plane is x and z with y up, so index 2 becomes Box2D's y. The same
            // mapping is used wherever the two meet.
            def.position.Set(at[0], at[2]);
            def.fixedRotation = true;
            def.bullet = true;
            a.body = world_.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1;
            fd.friction = 0;
            // Takes the fixture's own category out of its mask, so these bodies never collide with
            // each other. With Box2D's default category 1 the mask becomes 0xFFFE. The cast is
            // needed because ~ widens to int.
            if (bodies == 1) fd.filter.maskBits = static_cast<uint16>(~fd.filter.categoryBits);
            a.body->CreateFixture(&fd);
        }
    }
    // The query came from Detour's allocator and has to go back to it. Copies are deleted because
    // two objects would free the same query.
    ~RawPatrols() { dtFreeNavMeshQuery(query_); }
    RawPatrols(const RawPatrols&) = delete;
    RawPatrols& operator=(const RawPatrols&) = delete;

    // Agents first walk along their corridors, then the physics step moves the bodies towards
    // those places, and last any corridor whose body ended up elsewhere is corrected. The order
    // matters: the velocities come from the new corridor positions.
    void frame(float dt) {
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            Agent& a = agents_[i];
            // The walk below ends at kStop from the goal, and rounding can leave the length
            // slightly above it; without the small margin an agent could sit there and never count
            // as arrived.
            if (a.length - kStop <= 1e-3f) {
                ++arrivals_;
                plan(a, routePoint(points_, static_cast<int>(i), ++a.leg));
            }
            // Never walks past the stopping distance: with 0.23 left only 0.03 is walked, even if
            // a full frame allows more. A fresh path shorter than kStop gives a negative distance,
            // which walk ignores.
            walk(a, std::min(kSpeed * dt, a.length - kStop));
            // The velocity that would carry the body to its corridor position in exactly one step,
            // so contacts are what keep it from getting there, apart from rounding.
            if (a.body) a.body->SetLinearVelocity((1.0f / dt) * (b2Vec2(a.corridor.getPos()[0], a.corridor.getPos()[2]) - a.body->GetPosition()));
        }
        // Either all agents have bodies or none do, so the first one answers for the rest.
        if (agents_.empty() || !agents_.front().body) return;
        world_.Step(dt, 8, 3);
        for (Agent& a : agents_) {
            const b2Vec2 p = a.body->GetPosition();
            // Compared exactly on purpose: a body that landed right on its corridor position needs
            // no further work, while the slightest difference moves the corridor to match.
            if (p.x == a.corridor.getPos()[0] && p.y == a.corridor.getPos()[2]) continue;
            const float pushed[3] = {p.x, 0, p.y};
            a.corridor.movePosition(pushed, query_, &filter_);
            straighten(a);
        }
    }
    int arrivals() const { return arrivals_; }

private:
    struct Agent {
        dtPathCorridor corridor;
        std::vector<float> corners;
        b2Body* body = nullptr;
        // Distance left along the corners. It is current only after straighten, so every corridor
        // change must be followed by that call before frame reads it.
        float length = 0;
        int leg = 0;
    };

    void nearest(Vec2 p, dtPolyRef& ref, float* pt) const {
        // The search box reaches 2 units each way in the plane and 1 in height.
        const float c[3] = {p.x, 0, p.y}, nearBy[3] = {2, 1, 2};
        query_->findNearestPoly(c, nearBy, &filter_, &ref, pt);
    }
    // Replaces the agent's whole corridor with a path from where it stands to the given point,
    // then refreshes its corners and length.
    void plan(Agent& a, Vec2 to) {
        dtPolyRef endRef = 0;
        float end[3];
        int n = 0;
        nearest(to, endRef, end);
        query_->findPath(a.corridor.getFirstPoly(), endRef, a.corridor.getPos(), end, &filter_, path_.data(), &n,
                         static_cast<int>(path_.size()));
        // If the goal can't be reached, findPath returns a path to the nearest polygon it found.
        // The end point is then moved onto that last polygon, since a corridor's target has to lie
        // in its final polygon.
        if (n > 0 && path_[static_cast<std::size_t>(n - 1)] != endRef)
            query_->closestPointOnPoly(path_[static_cast<std::size_t>(n - 1)], end, end, nullptr);
        a.corridor.setCorridor(end, path_.data(), n);
        straighten(a);
    }
    // The agent's corners are kept until its corridor changes again.
    void straighten(Agent& a) {
        int n = 0;
        query_->findStraightPath(a.corridor.getPos(), a.corridor.getTarget(), a.corridor.getPath(),
                                 a.corridor.getPathCount(), corners_.data(), nullptr, nullptr, &n,
                                 static_cast<int>(corners_.size() / 3));
        // The shared buffer is overwritten by the next agent, so the n points in use are copied
        // out. The first is the agent's own position.
        a.corners.assign(corners_.begin(), corners_.begin() + 3 * n);
        // Sums the straight pieces in the plane: points (0,0), (3,0) and (3,4) give 3 + 4 = 7.
        a.length = 0;
        for (int i = 1; i < n; ++i)
            a.length += dtVdist2D(&corners_[3 * static_cast<std::size_t>(i - 1)], &corners_[3 * static_cast<std::size_t>(i)]);
    }
    void walk(Agent& a, float distance) {
        if (distance <= 0) return;
        const int count = static_cast<int>(a.corners.size() / 3);
        // Starts at corner 1, as corner 0 is the place the agent already stands on. One call can
        // pass several corners: with 0.04 to walk and a corner 0.01 away, it moves to the corner
        // and spends the other 0.03 on the next piece.
        for (int i = 1; i < count && distance > 0; ++i) {
            const float* c = &a.corners[3 * static_cast<std::size_t>(i)];
            // Read again for each corner, because movePosition below has changed it.
            const float* p = a.corridor.getPos();
            const float seg = dtVdist2D(p, c);
            float goal[3];
            if (seg <= distance) dtVcopy(goal, c);
            else dtVlerp(goal, p, c, distance / seg);
            distance -= std::min(seg, distance);
            a.corridor.movePosition(goal, query_, &filter_);
        }
        // Once after the whole move is enough: the loop works from the agent's own copy of the
        // corners, which the moves don't touch.
        straighten(a);
    }

    dtNavMeshQuery* query_;
    dtQueryFilter filter_;
    const std::vector<Vec2>& points_;
    // Owns the bodies; the agents hold plain pointers to them.
    b2World world_;
    std::vector<Agent> agents_;
    std::vector<dtPolyRef> path_;
    std::vector<float> corners_;
    int arrivals_ = 0;
};

void AgentCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0)), bodies = static_cast<int>(state.range(1));
    const BenchWorld bw = BenchWorld::load();
    const std::vector<Vec2> points = patrolPoints(bw.grid);
    DataErrors layerErrors;  // the game's own layers: "agent" passes "agent", "default" meets itself
    // Done before any world exists, so the layer names given to the colliders below are already
    // defined.
    app::installCollisionLayers(TOMBLIGHT_SOURCE_DIR "/assets", layerErrors);
    if (!layerErrors.empty()) state.SkipWithError(layerErrors.front().text().c_str());
    for (auto _ : state) {
        World world;
        NavigationSystem& nav = world.system<NavigationSystem>();  // before physics: agents move first
        world.system<PhysicsSystem>();
        if (!nav.build(bw.grid, kRadius)) state.SkipWithError(nav.lastError().c_str());
        std::vector<Patrol*> patrols;
        for (int i = 0; i < count; ++i) {
            GameObject& o = world.createObject("agent");
            // The same starting point that RawPatrols gives its agent with this number.
            o.setPosition(routePoint(points, i, 0));
            if (bodies > 0) {
                o.addComponent<Rigidbody>().freezeRotation = true;
                auto& c = o.addComponent<CircleCollider>();
                c.radius = kRadius;
                c.collisionLayer = bodies == 1 ? "agent" : "default";
            }
            NavAgent& a = o.addComponent<NavAgent>();
            a.speed = kSpeed;
            a.acceleration = 0;
            a.stoppingDistance = kStop;
            a.radius = kRadius;
            Patrol& p = o.addComponent<Patrol>();
            p.points = &points;
            p.index = i;
            patrols.push_back(&p);
        }
        std::string error;
        NavBuildSettings settings;
        settings.agentRadius = kRadius;
        // A separate mesh from the same grid and radius, so the bare side walks the same ground
        // without using the engine's navigation data. It is declared before raw and so destroyed
        // after it.
        const auto mesh = nav::NavMeshBuilder::build(bw.grid, settings, {}, error);
        RawPatrols raw(mesh->detour(), mesh->polygonCount(), points, count, bodies);

        std::vector<double> engineNs, rawNs;
        std::uint64_t plansBefore = 0;
        for (int f = 0; f < kWarmUp + kFrames; ++f) {
            // Taken before the first measured frame is stepped, so the plans made while warming up
            // can be subtracted.
            if (f == kWarmUp)
                for (Patrol* p : patrols) plansBefore += p->agent->pathsPlanned();
            const auto t0 = Clock::now();
            world.step(kFrame);
            const auto t1 = Clock::now();
            raw.frame(kFrame);
            const auto t2 = Clock::now();
            if (f < kWarmUp) continue;
            engineNs.push_back(nanos(t0, t1));
            rawNs.push_back(nanos(t1, t2));
        }
        std::uint64_t plans = 0;
        int arrivals = 0;
        for (Patrol* p : patrols) {
            plans += p->agent->pathsPlanned();
            // Arrivals include the warm-up frames, and so does the bare count, so the two totals
            // can be compared directly.
            arrivals += p->arrivals;
        }
        const double engine = median(engineNs), bare = median(rawNs);
        state.SetIterationTime(engine * 1e-9);
        state.counters["engine_us"] = engine * 1e-3;
        state.counters["raw_us"] = bare * 1e-3;
        state.counters["ratio"] = engine / bare;
        state.counters["engine_ns_per_agent"] = engine / count;
        state.counters["raw_ns_per_agent"] = bare / count;
        // For example, 450 plans over the 300 measured frames give 1.5.
        state.counters["plans_per_frame"] = static_cast<double>(plans - plansBefore) / kFrames;
        state.counters["engine_arrivals"] = arrivals;
        state.counters["raw_arrivals"] = raw.arrivals();
    }
}

// One iteration already holds 330 frames on each side. Within each body setting the pair of 100
// and 1000 agents shows whether the cost per agent grows.
BENCHMARK(AgentCrowd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond)
    ->Args({100, 0})->Args({1000, 0})->Args({100, 1})->Args({1000, 1})->Args({100, 2})->Args({1000, 2});

}  // namespace
}  // namespace tl::bench
