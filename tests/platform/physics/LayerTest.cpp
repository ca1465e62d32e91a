// Collision layers: which colliders block each other or report contacts, by layer and mask,
// through Box2D's contacts and the engine's own kinematic overlap pass alike.
#include <algorithm>
#include <ostream>

#include "PhysicsFixture.h"
#include "platform/physics/CollisionLayers.h"

namespace tl::test {
namespace {

// Drives movers at walls and triggers under different pairs of layer and mask, checks who is
// stopped and who is heard, and then checks how the layer table refuses bad definitions. Colliders
// carry layers as plain names that are looked up in one shared CollisionLayers table. The Layers
// fixture therefore defines three layers before each test and resets the table afterwards. A row
// of LayerCase gives both sides' layer and mask and whether they are expected to meet.
struct LayerCase {
    const char* name;
    const char* moverLayer;
    std::vector<std::string> moverMask;
    const char* standLayer;  // the wall's and the trigger's
    std::vector<std::string> standMask;
    bool meet;
};

class Layers : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The second list names the pairs that pass through each other while their masks are
        // empty: agent with agent, and agent with player. Other pairs meet. An empty string means
        // that the table was accepted.
        ASSERT_EQ(CollisionLayers::instance().define({"default", "player", "agent"}, {{"agent", "agent"}, {"agent", "player"}}), "");
    }
    void TearDown() override {
        // Brings the table back to "default" alone, so these layers do not leak into later tests
        // in the same process.
        CollisionLayers::instance().reset();
        PhysicsTest::TearDown();
    }
    static void onLayer(Collider& c, const char* layer, const std::vector<std::string>& mask) {
        c.collisionLayer = layer;
        c.collisionMask = mask;
    }
};

// An empty mask leaves the answer to the table, while a filled one replaces it for that side, and
// both sides have to agree. An agent with mask {"agent"} still passes an agent whose mask is
// empty, because the table says no for the second one. Each of the ten rows runs once with a
// dynamic and once with a kinematic mover.
TEST_F(Layers, BlockingAndContactsHappenOnlyWhereBothMasksHoldTheOthersLayer) {
    const LayerCase cases[] = {
        {"default meets default", "default", {}, "default", {}, true},
        {"player meets default", "player", {}, "default", {}, true},
        {"agent meets default", "agent", {}, "default", {}, true},
        {"agent passes agent", "agent", {}, "agent", {}, false},
        {"agent passes player", "agent", {}, "player", {}, false},
        {"player passes agent", "player", {}, "agent", {}, false},
        {"one mask alone does not make agents meet", "agent", {"agent"}, "agent", {}, false},
        {"both masks make agents meet", "agent", {"agent"}, "agent", {"agent", "default"}, true},
        {"a mask may leave out default", "default", {}, "default", {"player"}, false},
        {"and let another layer in", "player", {}, "default", {"player"}, true},
    };
    struct Run {
        const LayerCase* c;
        bool dynamic;
        GameObject* mover;
    };
    std::vector<Run> runs;
    float y = 0;
    for (const char* body : {"dynamic", "kinematic"})
        for (const LayerCase& c : cases) {
            // Each run gets its own lane 10 units from the next. The walls reach only 2 units up
            // and down from the lane's middle, so runs cannot disturb each other in the shared
            // world.
            y += 10;
            // Taken before push_back, so the tag equals the run's index in runs. The checks below
            // rebuild the object names from that index.
            const std::string tag = std::to_string(runs.size());
            // A solid wall from x 3 to 4 stops a dynamic mover; the trigger at x 8 hears either kind.
            onLayer(wall("wall " + tag, {3.5f, y}, {1, 4}), c.standLayer, c.standMask);
            onLayer(trigger("trigger" + tag, {8, y}), c.standLayer, c.standMask);
            GameObject& m = mover("mover" + tag, {0, y}, body);
            onLayer(*m.getComponent<CircleCollider>(), c.moverLayer, c.moverMask);
            runs.push_back({&c, std::string(body) == "dynamic", &m});
        }
    for (int frame = 0; frame < 120; ++frame) {
        // All movers are shifted before the one shared step. Calling walk() here would step the
        // world once per mover instead of once per frame.
        for (const Run& r : runs) r.mover->setPosition(r.mover->position() + Vec3{0.1f, 0, 0});
        world.step(kFrame);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        SCOPED_TRACE(std::string(r.dynamic ? "dynamic: " : "kinematic: ") + r.c->name);
        const float x = r.mover->position().x;
        // The wall's face is at 3, so a stopped circle of radius 0.35 has its centre at about
        // 2.65. An unhindered mover covers 120 * 0.1 = 12 units, past the trigger that spans 7.5
        // to 8.5.
        if (r.dynamic && r.c->meet) EXPECT_LT(x, 3 - 0.35f + 0.01f) << "the wall must stop it";
        else EXPECT_NEAR(x, 12, 1e-3f) << "nothing may stop it";
        // ContactLog writes its own object first, so this is the line of the trigger's log, not
        // the mover's. Whole lines are compared, so "mover1" is not mistaken for "mover10".
        const std::string enter = "enter trigger" + std::to_string(i) + " mover" + std::to_string(i);
        const bool heard = std::find(lines.begin(), lines.end(), enter) != lines.end();
        // A stopped dynamic mover never reaches the trigger beyond its wall.
        EXPECT_EQ(heard, r.c->meet && !r.dynamic) << "the trigger's contact";
    }
}

TEST_F(Layers, ATriggerReachedWithoutAWallInTheWayHearsOnlyLayersThatMeet) {
    GameObject& agent = mover("agent", {0, 0}, "dynamic");
    agent.getComponent<CircleCollider>()->collisionLayer = "agent";
    trigger("senses", {2, 0}).collisionLayer = "agent";
    trigger("hitbox", {2, 0});
    // 30 * 0.1 = 3 units takes the agent right through both triggers, which share the span from
    // 1.5 to 2.5, so only their layers can make a difference.
    for (int i = 0; i < 30; ++i) walk(agent, {0.1f, 0});
    EXPECT_EQ(with("enter"), (Lines{"enter agent hitbox", "enter hitbox agent"})) << "the senses on \"agent\" hear nothing";
}

TEST_F(Layers, ALayerChangedByCodeTakesEffectAtTheNextStep) {
    GameObject& agent = mover("agent", {0, 0}, "dynamic");
    agent.getComponent<CircleCollider>()->collisionLayer = "agent";
    BoxCollider& gate = wall("gate", {3.5f, 0}, {1, 4});
    gate.collisionLayer = "agent";
    for (int i = 0; i < 20; ++i) walk(agent, {0.1f, 0});
    EXPECT_NEAR(agent.position().x, 2, 1e-3f) << "no wall in its way yet";
    // At x = 2 the agent's edge is at 2.35, still short of the gate's face at 3, so the change
    // comes before they touch. With the old layer the next 20 steps would carry it to 4.
    gate.collisionLayer = "default";
    for (int i = 0; i < 20; ++i) walk(agent, {0.1f, 0});
    EXPECT_LT(agent.position().x, 3 - 0.35f + 0.01f) << "the gate now stops it";
    EXPECT_TRUE(errors.empty());
}

TEST_F(Layers, AnUnknownLayerIsReportedWithItsObjectAndFieldAndReadsAsDefault) {
    GameObject& player = mover("player", {0, 0}, "dynamic");
    CircleCollider& c = *player.getComponent<CircleCollider>();
    c.collisionLayer = "plyer";
    c.collisionMask = {"default", "wals"};
    wall("wall", {3.5f, 0}, {1, 4});
    for (int i = 0; i < 40; ++i) walk(player, {0.1f, 0});
    EXPECT_LT(player.position().x, 3 - 0.35f + 0.01f) << "on default, meeting default";
    // One error for the layer and one for the mask entry, although 40 steps have run: a bad name
    // is not reported again on each step. The unknown mask entry is dropped and "default" stays in
    // the mask.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "CircleCollider.collisionLayer of \"player\": \"plyer\" is no collision layer; expected one of "
                         "\"default\", \"player\", \"agent\"; it is left out (a collider on no known layer is on \"default\")");
    EXPECT_NE(errors[1].find("CircleCollider.collisionMask[1] of \"player\": \"wals\""), std::string::npos) << errors[1];
}

// Works on the shared table without the Layers fixture, so it has to define and reset the table
// itself.
TEST(LayerTable, BadTablesAreRefusedSayingWhyAndTheOldOneStays) {
    CollisionLayers& t = CollisionLayers::instance();
    ASSERT_EQ(t.define({"default", "agent"}, {{"agent", "agent"}}), "");
    // Seventeen equal names break two rules at once, too many layers and a name used twice. The
    // expected error shows that the count is checked first.
    const std::vector<std::string> seventeen(17, "x");
    const struct {
        std::vector<std::string> names;
        std::vector<std::pair<std::string, std::string>> pass;
        const char* error;
    } bad[] = {
        {seventeen, {}, "17 layers; there can be at most 16"},
        {{"default", "agent", "agent"}, {}, "layer \"agent\" is named twice"},
        {{"player"}, {}, "there is no \"default\" layer, which colliders without a layer are on"},
        {{"default", ""}, {}, "layer 1 has no name"},
        {{"default"}, {{"default", "ghost"}}, "the pair \"default\", \"ghost\" names \"ghost\", which is no layer"},
    };
    for (const auto& b : bad) EXPECT_EQ(t.define(b.names, b.pass), b.error);
    // After five refusals both the names and the pair that passes must still be those of the first
    // definition.
    EXPECT_EQ(t.names(), (std::vector<std::string>{"default", "agent"}));
    EXPECT_FALSE(t.meet(t.find("agent"), t.find("agent")));
    EXPECT_TRUE(t.meet(t.find("agent"), t.find("default")));
    t.reset();
    EXPECT_EQ(t.names(), (std::vector<std::string>{"default"}));
}

}  // namespace
}  // namespace tl::test
