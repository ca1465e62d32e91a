// Level01 as the engine holds it: the mummy's mesh against the sarcophagi the level deals at
// start, and places beyond the world refused through the scripted runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "HeadlessGame.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"

namespace tl::app {
namespace {

constexpr float kMummyRadius = 0.35f;
constexpr float kVoxel = 0.05f;  // the mesh's resolution: how far its outline may stray

struct Box {
    Vec2 min, max;
    float distance(Vec2 p) const {
        const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x}), dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
        return std::hypot(dx, dy);
    }
};

class Level01World : public test::HeadlessGame<> {
protected:
    void SetUp() override {
        Options o;
        o.scene = "Level01";
        o.seed = 7;
        start(o);
    }
    int run(const std::string& script, std::string& err) {
        std::istringstream in(script);
        std::ostringstream out, errors;
        const int code = runner->run(in, out, errors);
        err = errors.str();
        return code;
    }
    /// Every sarcophagus the level dealt, as its collider's box.
    std::vector<Box> sarcophagi() {
        std::vector<Box> out;
        for (GameObject* o : game->world().roots()) {
            const auto* c = o->getComponent<BoxCollider>();
            if (!c || o->name().find("Sarcophagus") == std::string::npos) continue;
            const Vec2 at = o->position().xy() + c->offset, half = c->size * 0.5f;
            out.push_back({at - half, at + half});
        }
        return out;
    }
};

TEST_F(Level01World, TheMummysMeshKeepsItsRadiusOffEverySarcophagusDealtAtStart) {
    std::string err;
    ASSERT_EQ(run("frames 1\n", err), 0) << err;
    const std::vector<Box> boxes = sarcophagi();
    ASSERT_EQ(boxes.size(), 12u) << "three with treasures, nine empty";
    auto& nav = game->world().system<NavigationSystem>();
    float nearest = 1e9f;
    for (const auto& poly : nav.debugData().polygons)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            for (float t = 0; t < 1; t += 0.05f)
                for (const Box& box : boxes) nearest = std::min(nearest, box.distance(a + (b - a) * t));
        }
    EXPECT_GE(nearest, kMummyRadius - kVoxel) << "no floor on or beside a sarcophagus";
    for (const Box& box : boxes) {
        // The upper cell of a sarcophagus was floor once: the mummy stood in it to strike.
        const Vec2 upper{(box.min.x + box.max.x) / 2, box.max.y - 0.3f};
        const std::optional<Vec3> p = nav.nearestPoint(upper);
        ASSERT_TRUE(p);
        EXPECT_GE(box.distance(p->xy()), kMummyRadius - kVoxel) << "at " << upper.x << ", " << upper.y;
    }
}

TEST_F(Level01World, ATeleportBeyondTheWorldSaysWhatIsWrongAndExitsTwo) {
    for (const char* place : {"3e8 10", "1e38 10", "-20000 5"}) {
        SCOPED_TRACE(place);
        std::string err;
        EXPECT_EQ(run(std::string("frames 1\nteleport ") + place + "\nframes 2\n", err), 2);
        EXPECT_NE(err.find("script line 2: teleport: cannot stand at ("), std::string::npos) << err;
        EXPECT_NE(err.find("beyond the world's bounds of -10000 to 10000"), std::string::npos) << err;
    }
    std::string err;
    // Beyond a float, the runner's number check speaks first.
    EXPECT_EQ(run("teleport 1e300 10\nframes 2\n", err), 2);
    EXPECT_NE(err.find("script line 1: expected teleport X Y: \"1e300\" is out of range"), std::string::npos) << err;
    EXPECT_EQ(run("teleport 9000 10\nframes 2\n", err), 0) << "far, but inside: " << err;
}

}  // namespace
}  // namespace tl::app
