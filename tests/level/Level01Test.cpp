// Level01 as a player meets it: walking up to sarcophagi and opening them with the key, what
// opening one shows and sounds like, and the explorer kept in sight under the treasures they carry.
#include "level/Level01Fixture.h"

#include "level/TreasureBox.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace tl::test {
namespace {

// Seed 16 deals treasures into both sarcophagi of the entry hall (the west one at x 10.5, the east
// one at x 43.5) and into the north one at x 19.5, between a pillar and the north wall. Each
// stands over its marker cell and the blocking cell beneath it.
constexpr std::uint64_t kHallSeed = 16;

TEST_F(Level01Test, TheKeyOpensASarcophagusFromWhereverWalkingStopsThePlayerAgainstIt) {
    struct Approach {
        const char* what;
        Vec2 from;
        int h, v;
        Vec2 sarcophagus;
    };
    const Approach approaches[] = {
        {"along the hall, into the lower half of the west one", {14, 6.5f}, -1, 0, {10.5f, 7}},
        {"along the hall, into the upper half of the west one", {14, 7.5f}, -1, 0, {10.5f, 7}},
        {"down the room onto the west one", {10.5f, 9.5f}, 0, -1, {10.5f, 7}},
        {"along the hall, into the upper half of the east one", {40, 6.5f}, 1, 0, {43.5f, 6}},
        {"along the foot of the hall, into the lower half of the east one", {40, 5.5f}, 1, 0, {43.5f, 6}},
        {"up from the south onto the east one", {43.5f, 4.5f}, 0, 1, {43.5f, 6}},
        // Into a wall beside the sarcophagus, facing away from it.
        {"up the gap beside the north one, into the wall above", {20.5f, 26.5f}, 0, 1, {19.5f, 28}},
        {"across the gap beside the north one, into the pillar", {20.4f, 27.5f}, 1, 0, {19.5f, 28}},
    };
    for (const Approach& a : approaches) {
        SCOPED_TRACE(a.what);
        start(kHallSeed);
        run("wait 0.3\nteleport " + std::to_string(a.from.x) + " " + std::to_string(a.from.y) + "\nframes 2\n");
        bool standsThere = false;
        for (const json& box : objects("TreasureBox"))
            standsThere |= std::hypot(box["x"].get<float>() - a.sarcophagus.x, box["y"].get<float>() - a.sarcophagus.y) < 0.01f;
        EXPECT_TRUE(standsThere) << "the sarcophagus stands on the line between its two cells";
        const Vec2 stop = walkUntilStopped(a.h, a.v);
        ASSERT_LE(std::hypot(stop.x - a.sarcophagus.x, stop.y - a.sarcophagus.y), TreasureBox::kOpenDistance)
            << "stopped at " << stop.x << "," << stop.y << ": a tap from here opens it, so the key must too";
        run("key F\nwait 3\n");
        EXPECT_EQ(state()["player"]["treasures"], 0) << "stopped at " << stop.x << "," << stop.y;
    }
}

std::string spriteOf(GameObject& o) {
    auto* r = o.getComponent<SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : std::string();
}

TEST_F(Level01Test, AnEmptySarcophagusOpensEmptyAndTheExitOpensWithTheFirstTreasure) {
    start(11);
    run("wait 0.3\n");
    GameObject* exit = app::ScriptRunner::findObject(world(), "Exit");
    ASSERT_TRUE(exit);
    GameObject* glow = exit->findChild("Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(spriteOf(*exit), "game/tiles#exit_closed");
    EXPECT_FALSE(glow->activeSelf());

    const json empty = objects("EmptyBox").at(0);
    GameObject* box = app::ScriptRunner::findObject(world(), empty["path"]);
    ASSERT_TRUE(box);
    std::ostringstream go;
    go << "teleport " << empty["x"].get<double>() + 1 << " " << empty["y"].get<double>() << "\nframes 2\ntap "
       << empty["x"].get<double>() << " " << empty["y"].get<double>() << "\nframes 1\n";
    run(go.str());
    EXPECT_TRUE(box->getComponent<AudioSource>()->isPlaying()) << "heard";
    run("wait 1\n");
    EXPECT_EQ(spriteOf(*box), "game/sarcophagus#empty_open") << "seen open, and empty";
    ASSERT_TRUE(box->findChild("Dust"));
    EXPECT_TRUE(box->findChild("Dust")->activeSelf());

    ASSERT_TRUE(takeTreasure(objects("TreasureBox").at(0)));
    run("frames 1\n");
    EXPECT_EQ(spriteOf(*exit), "game/tiles#exit_open");
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(exit->getComponent<AudioSource>()->isPlaying());
}

// Pixels that differ between two frames of the same size.
bool differs(const Image& a, const Image& b, int x, int y) {
    const Color p = a.at(x, y), q = b.at(x, y);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f;
}

TEST_F(Level01Test, TheExplorerStaysInSightUnderTheTreasuresTheyCarry) {
    start(11);
    run("wait 0.3\n");
    for (const json& box : objects("TreasureBox")) ASSERT_TRUE(takeTreasure(box));
    // Into the entry hall, far from the mummy, where the treasures catch up.
    run("teleport 30 6.5\nframes 2\nwait 2\n");

    GameObject* player = world().findWithTag("Player");
    ASSERT_TRUE(player);
    std::vector<Component*> treasureLooks;
    for (const json& t : objects("Treasure")) {
        GameObject* o = app::ScriptRunner::findObject(world(), t["path"]);
        ASSERT_TRUE(o);
        treasureLooks.push_back(o->getComponent<SpriteRenderer>());
        if (auto* trail = o->getComponent<TrailRenderer>()) treasureLooks.push_back(trail);
    }
    ASSERT_EQ(treasureLooks.size(), 6u);
    auto shot = [&](bool treasures, bool explorer) {
        for (Component* c : treasureLooks) c->setEnabled(treasures);
        player->getComponent<SpriteRenderer>()->setEnabled(explorer);
        Image img = screenshot();
        for (Component* c : treasureLooks) c->setEnabled(true);
        player->getComponent<SpriteRenderer>()->setEnabled(true);
        return img;
    };
    // Each trailing offset is drawn afresh every 2 s: look at several.
    for (int look = 0; look < 4; ++look) {
        run("wait 2\n");
        const Image alone = shot(false, true), without = shot(false, false), carrying = shot(true, true);
        int explorer = 0, hidden = 0;
        for (int y = 260; y < 460; ++y)
            for (int x = 540; x < 740; ++x)
                if (differs(alone, without, x, y)) {
                    ++explorer;
                    hidden += differs(alone, carrying, x, y);
                }
        ASSERT_FALSE(alone.empty());
        ASSERT_GT(explorer, 500) << "the explorer stands at the centre of the view";
        EXPECT_LT(hidden, explorer / 10) << "look " << look << ": " << hidden << " of the explorer's " << explorer
                                         << " pixels are under a treasure";
    }
}

}  // namespace
}  // namespace tl::test
