// Level03 played through the scripted runner: the sarcophagus behind the door cannot be opened
// until the lever far away is pulled; then all three treasures win three stars while the mummy
// hunts and the scorpion robot roams. And every new component answers `list`.
#include "LevelRun.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/render/LightOccluder.h"

namespace tl::app {
namespace {

constexpr Point kExit{22.5, 3.5};

class Level03 : public LevelRun {
protected:
    void SetUp() override { start("Level03", 3); }

    /// Where a player stands to open the sarcophagus of an alcove: in its mouth (the door spot),
    /// or for an alcove opening sideways, in the cell between the mouth and the sarcophagus.
    static Point standingFor(Point box, Point mouth) {
        if (std::abs(mouth.x - box.x) > 0.5) return {box.x + (mouth.x > box.x ? 1 : -1), mouth.y};
        return mouth;
    }
    Point mouthOf(Point box) {
        Point best{1e9, 1e9};
        for (const json& spot : list("DoorRot"))
            if (distance(at(spot), box) < distance(best, box)) best = at(spot);
        return best;
    }
};

TEST_F(Level03, OnlyTheLeverOpensTheDoorBeforeATreasureAndThenThreeTreasuresWinThreeStars) {
    run("wait 0.5\n");
    json s = state();
    EXPECT_EQ(s["scene"]["number"], 5);
    ASSERT_FALSE(s["door"].is_null());
    ASSERT_FALSE(s["robot"].is_null());
    const Point door = at(s["door"]);
    json boxes = list("TreasureBox");
    ASSERT_EQ(boxes.size(), 3u);
    Point guarded{1e9, 1e9};
    for (const json& box : boxes)
        if (distance(at(box), door) < distance(guarded, door)) guarded = at(box);
    ASSERT_LT(distance(guarded, door), 2.2) << "the door stands in the mouth of a treasure's alcove";
    auto doorShadow = [this] {
        const GameObject* d = game->world().findWithTag("Door");
        const LightOccluder* o = d ? d->getComponent<LightOccluder>() : nullptr;
        return o && o->enabled();
    };
    EXPECT_TRUE(doorShadow()) << "the closed door stops light like a wall";
    // Agents walk where the player can: the closed door is cut out of the navigation mesh.
    auto meshGap = [&] {
        const Vec3 spot(static_cast<float>(door.x), static_cast<float>(door.y), 0);
        const std::optional<Vec3> near = game->world().system<NavigationSystem>().nearestPoint(spot);
        return near ? (*near - spot).length() : 1e9f;
    };
    EXPECT_GT(meshGap(), 0.5f) << "no agent walks through the closed door";

    // Pressed against the closed door, the sarcophagus is out of a tap's reach.
    const Point outside{door.x + (door.x - guarded.x) * 0.5, door.y + (door.y - guarded.y) * 0.5};

    waitForRobotAway(outside);
    ASSERT_FALSE(openSarcophagus(guarded, outside));
    EXPECT_EQ(state()["player"]["treasures"], -1);

    const Point lever = at(list("Lever")[0]);
    EXPECT_GT(distance(lever, door), 10) << "the lever waits far away";
    std::ostringstream pull;
    pull << "tap " << lever.x << " " << lever.y << "\n";
    waitForRobotAway({lever.x, lever.y - 1.2});
    teleport({lever.x, lever.y - 1.2});
    run(pull.str());
    EXPECT_FALSE(state()["door"]["open"].get<bool>()) << "1.2 away is too far to pull it";
    teleport({lever.x, lever.y - 0.7});
    run(pull.str() + "wait 1\n");
    EXPECT_TRUE(state()["door"]["open"].get<bool>());
    EXPECT_FALSE(doorShadow()) << "the open door lets light by";
    EXPECT_LT(meshGap(), 0.1f) << "agents follow through the open door";

    for (const json& box : boxes) {
        const Point b = at(box);
        const Point from = standingFor(b, mouthOf(b));
        waitForRobotAway(from);
        ASSERT_TRUE(openSarcophagus(b, from)) << "the treasure at " << b.x << "," << b.y;
    }
    waitForRobotAway({kExit.x, kExit.y + 1.5});
    ASSERT_TRUE(walkOut(kExit));
    json end = state();
    EXPECT_EQ(end["progress"]["levels"][3]["stars"], 3) << "Level03 is scene 5";
}

TEST_F(Level03, TheRobotRoamsAndHidesAndEveryNewComponentAnswersList) {
    bool hid = false, moved = false;
    run("frames 2\n");
    const Point first = at(state()["robot"]);
    teleport({22.5, 5});  // in the entry hall, far from the gallery
    for (int i = 0; i < 60 && !hid; ++i) {
        run("wait 0.5\n");
        json r = state()["robot"];
        hid = r["hidden"].get<bool>();
        moved = moved || distance(at(r), first) > 2;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(hid) << "it arrived far from the player and hid";
    for (const char* type : {"TorchPlace", "TorchProp", "Lever", "Escorpitron", "DoorsController", "DoorRot"})
        EXPECT_FALSE(list(type).empty()) << type;
    start("Level02", 7);
    run("frames 2\n");
    for (const char* type : {"Spikes", "Quicksand", "RandomTrapsController"}) EXPECT_FALSE(list(type).empty()) << type;
}

}  // namespace
}  // namespace tl::app
