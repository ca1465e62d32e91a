// Door levels: the door before one treasure sarcophagus of the layout, its lever at the spot of
// the same index, the close tap that opens it, and the level data that cannot be placed from.
#include "ChamberFixture.h"
#include "level/DoorRot.h"
#include "level/DoorsController.h"
#include "level/Lever.h"

namespace tl::test {
namespace {

/// Which way the door spots face.
struct Facing {
    // The defaults make every door spot horizontal, so a test that passes no facing gets an HDoor.
    bool horizontal = true;
    bool vertical = false;
};

class Doors : public ChamberTest {
protected:
    /// A door level over a chamber of six positions. Door spot i stands 1 below position i, turned
    /// 10 degrees more than it, with `rot` as its DoorRot; lever spot i stands 3 below it.
    DoorsController& makeDoorLevel(Facing rot = {}) {
        makeChamber({{}, {}, {}, {}, {}, {}});
        GameObject& o = world.createObject("Doors");
        auto& d = o.addComponent<DoorsController>();
        d.doorLevel = true;
        // Shares the chamber's own position objects, so the treasure flags set by the deal are the
        // ones the door draw reads. doorPos and leverPos are filled in the same order, because one
        // index must mean the same place in all three lists.
        d.tPos = chamber->sarcophagusPos;
        for (std::size_t i = 0; i < d.tPos.size(); ++i) {
            const Vec3 p = d.tPos[i]->position();
            GameObject& spot = world.createObject("DoorSpot" + std::to_string(i));
            // The offsets keep the three kinds of spot apart, so a door or lever placed from the
            // wrong list shows up. For i = 2 the position is (8, 1, 5) turned 20 degrees, the door
            // spot (8, 0, 0) turned 30, and the lever spot (8, -2, 0).
            spot.setPosition({p.x, p.y - 1, 0});
            spot.setRotation(d.tPos[i]->rotation() + 10);
            auto& r = spot.addComponent<DoorRot>();
            r.horizontal = rot.horizontal;
            r.vertical = rot.vertical;
            d.doorPos.push_back(&spot);
            GameObject& lever = world.createObject("LeverSpot" + std::to_string(i));
            lever.setPosition({p.x, p.y - 3, 0});
            d.leverPos.push_back(&lever);
        }
        d.hDoor.root = &doorTemplate("HDoor");
        d.vDoor.root = &doorTemplate("VDoor");
        GameObject& lever = spriteTemplate("Lever");
        // A layer other than 0, so the tap test can see a pulled lever move to layer 0.
        lever.setLayer(12);
        lever.addComponent<BoxCollider>().size = {0.5f, 0.5f};
        lever.addComponent<AudioSource>().setClip(silence("lever"));
        auto pulled = std::make_shared<Sprite>();
        pulled->name = "pulled";
        lever.addComponent<Lever>().newSprite = pulled;
        d.lever.root = &lever;
        doors = &d;
        return d;
    }
    GameObject& doorTemplate(const std::string& name) {
        GameObject& t = world.createTemplate(name);
        t.setTag("Door");
        t.addComponent<Animator>().controller = parameterController();
        t.addComponent<AudioSource>().setClip(silence("door"));
        return t;
    }
    // Collects both kinds, so a count of one also rules out a second door of the other kind.
    std::vector<GameObject*> placedDoors() const {
        auto out = named("HDoor");
        for (GameObject* v : named("VDoor")) out.push_back(v);
        return out;
    }
    GameObject* lever() const {
        auto l = named("Lever");
        return l.empty() ? nullptr : l.front();
    }
    // Needs a placed door: front() on an empty list is undefined, so call it only once the door
    // has been placed.
    bool doorOpen() const { return placedDoors().front()->getComponent<Animator>()->getBool("Open"); }

    DoorsController* doors = nullptr;
};

TEST_F(Doors, TheDoorGoesBeforeATreasureSarcophagusOfTheLayoutAndTheLeverToTheSpotOfTheSameIndex) {
    makeDoorLevel();
    run(0.05f);  // past the 0.005 s
    const int i = doors->drawn();
    // The index is -1 while nothing has been drawn, and cast to size_t that would run far past the
    // lists, so the test has to stop here.
    ASSERT_GE(i, 0);
    // The draw may fall on different positions, so the test checks what must hold for whichever
    // index came up instead of expecting a fixed one.
    EXPECT_TRUE(pos(static_cast<std::size_t>(i)).treasureSpawned);
    ASSERT_EQ(placedDoors().size(), 1u);
    GameObject& door = *placedDoors().front();
    const GameObject& spot = *doors->doorPos[static_cast<std::size_t>(i)];
    EXPECT_EQ(door.name(), "HDoor");
    EXPECT_EQ(door.position(), spot.position());
    EXPECT_EQ(door.rotation(), spot.rotation());
    ASSERT_TRUE(lever());
    EXPECT_EQ(lever()->position(), doors->leverPos[static_cast<std::size_t>(i)]->position());
    EXPECT_FALSE(doorOpen()) << "only the lever opens it";
    EXPECT_TRUE(errors.empty());
}

TEST_F(Doors, TheSpotsDoorRotPicksTheDoorAndASpotWithNeitherDirectionGetsALeverAlone) {
    // With both flags set, horizontal wins. With neither, no door is expected, and nullptr stands
    // for that.
    struct Case {
        Facing rot;
        const char* door;
    } cases[] = {{{true, false}, "HDoor"}, {{false, true}, "VDoor"}, {{true, true}, "HDoor"}, {{false, false}, nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.door ? k.door : "no door");
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        // Without this, a message logged in an earlier case could satisfy the check for the
        // missing door.
        errors.clear();
        makeDoorLevel(k.rot);
        run(0.05f);
        const auto placed = placedDoors();
        ASSERT_EQ(placed.size(), k.door ? 1u : 0u);
        if (k.door) EXPECT_EQ(placed.front()->name(), k.door);
        else EXPECT_TRUE(logged({"doorPos[", "neither horizontal nor vertical", "without a door"}));
        EXPECT_TRUE(lever());
    }
}

TEST_F(Doors, ALevelWithoutADoorPlacesNothing) {
    makeDoorLevel();
    // Set before the first step, while the controller has not yet run and can still see the
    // changed flag.
    doors->doorLevel = false;
    run(0.5f);
    EXPECT_TRUE(placedDoors().empty());
    EXPECT_FALSE(lever());
    EXPECT_EQ(doors->drawn(), -1);
}

TEST_F(Doors, ATapFromAtMostOneUnitPullsTheLeverAndOpensTheDoorAFartherOneLeavesItReady) {
    // The limit is inclusive: exactly 1 unit still pulls, 1.05 does not.
    struct Case {
        float distance;
        bool pulls;
    } cases[] = {{1.0f, true}, {0.6f, true}, {1.05f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.distance);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        makeDoorLevel();
        run(0.05f);
        ASSERT_TRUE(lever());
        GameObject& l = *lever();
        // The player stands straight below the lever at the case's distance; for a lever at y = -2
        // and 1.05 units, that is y = -3.05. The tap lands on the lever itself in each case, so
        // only the player's distance decides.
        makePlayer((l.position() + Vec3{0, -k.distance, 0}).xy());
        world.step(kFrame);
        physics().tapAt(l.position().xy());
        EXPECT_EQ(doorOpen(), k.pulls);
        EXPECT_EQ(placedDoors().front()->getComponent<AudioSource>()->isPlaying(), k.pulls);
        EXPECT_EQ(l.getComponent<AudioSource>()->isPlaying(), k.pulls);
        EXPECT_EQ(l.getComponent<SpriteRenderer>()->sprite->name, k.pulls ? "pulled" : "Lever");
        EXPECT_EQ(l.getComponent<BoxCollider>()->enabled(), !k.pulls) << "a pulled lever takes no more taps";
        EXPECT_EQ(l.layer(), k.pulls ? 0 : 12);
    }
}

TEST_F(Doors, DataThatCannotBePlacedFromIsLoggedOnceAndPlacesNothing) {
    struct Case {
        const char* name;
        // Breaks one list of a sound level. Dropping one lever spot leaves 5 for 6 positions, and
        // resizing doorPos leaves 2. The last case swaps all of tPos for a door spot, which has no
        // TreasurePos and so no treasure to draw.
        std::function<void(DoorsController&)> spoil;
        std::vector<std::string> logs;
    } cases[] = {
        {"a lever spot short", [](DoorsController& d) { d.leverPos.pop_back(); }, {"leverPos", "holds 5 entries for the 6"}},
        {"a door spot short", [](DoorsController& d) { d.doorPos.resize(2); }, {"doorPos", "holds 2 entries for the 6"}},
        {"no treasure in tPos", [](DoorsController& d) { d.tPos.erase(d.tPos.begin(), d.tPos.begin() + 6); d.tPos.push_back(d.doorPos[0]); },
         {"tPos"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        errors.clear();
        makeDoorLevel();
        // Has to come between building and running, since the controller works from the lists once
        // the world steps.
        k.spoil(*doors);
        // Far longer than the short delay before placing, so an empty result means the controller
        // refused, not that it was still waiting.
        run(0.5f);
        EXPECT_TRUE(placedDoors().empty());
        EXPECT_FALSE(lever());
        EXPECT_TRUE(logged({"DoorsController", k.logs.front(), "no door placed"}));
        for (const auto& fragment : k.logs) EXPECT_TRUE(logged({fragment})) << fragment;
    }
}

}  // namespace
}  // namespace tl::test
