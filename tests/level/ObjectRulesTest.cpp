// The validator's rules for door levels, the random trap placer and the scorpion robot: each
// error names the object and the field, and says what is wrong.
#include "ChamberFixture.h"
#include "enemies/Escorpitron.h"
#include "level/DoorRot.h"
#include "level/DoorsController.h"
#include "level/LevelRules.h"
#include "level/RandomTrapsController.h"
#include "platform/data/ValidationRules.h"

namespace tl::test {
namespace {

using ObjectRules = ChamberTest;

/// What the validator says of a scene made of these roots, as "path: field: message" lines.
std::vector<std::string> validate(const std::vector<GameObject*>& roots, bool isTemplate = false) {
    // The rules must be in the registry before run() asks for them. The tests call this helper
    // several times and still expect exact line counts, so registering the same rules again must
    // not double their errors.
    registerLevelRules();
    DataErrors out;
    ErrorSink sink("scenes/level03.json", out);
    ValidationRules::instance().run({sink.file(), isTemplate, roots, nullptr}, sink);
    std::vector<std::string> lines;
    for (const DataError& e : out) lines.push_back(e.path + ": " + e.field + ": " + e.message);
    return lines;
}

// True when exactly one line both begins with `start` and contains `fragment`. A fault reported
// twice therefore fails just like one not reported. rfind with position 0 can match only at the
// beginning, which makes it a prefix test.
bool saysOnce(const std::vector<std::string>& lines, const std::string& start, const std::string& fragment) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
               return l.rfind(start, 0) == 0 && l.find(fragment) != std::string::npos;
           }) == 1;
}

TEST_F(ObjectRules, ADoorLevelNeedsADoorSpotAndALeverSpotPerPositionAndEachSpotADirection) {
    makeChamber({{}, {}, {}, {}});
    GameObject& o = world.createObject("Doors");
    auto& d = o.addComponent<DoorsController>();
    // The switch, the positions and the three templates are all filled in, so that only the spots
    // below can give errors.
    d.doorLevel = true;
    d.tPos = chamber->sarcophagusPos;
    d.hDoor.root = &world.createTemplate("HDoor");
    d.vDoor.root = &world.createTemplate("VDoor");
    d.lever.root = &world.createTemplate("Lever");
    for (int i = 0; i < 4; ++i) {
        GameObject& spot = world.createObject("Spot" + std::to_string(i), &o);
        spot.addComponent<DoorRot>().horizontal = i != 2;  // the third faces nowhere
        d.doorPos.push_back(&spot);
        // Levers are made for i = 0, 1 and 2 only, which leaves three lever spots against four
        // positions.
        if (i < 3) d.leverPos.push_back(&world.createObject("Lever" + std::to_string(i), &o));
    }
    std::vector<GameObject*> roots = {&o};
    auto lines = validate(roots);
    // Exactly two, so neither fault may bring a follow-up error with it. The full list is printed
    // when the count is off.
    EXPECT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_TRUE(saysOnce(lines, "Doors: DoorsController.leverPos: ", "holds 3 entries for the 4 of tPos"));
    // The index in the field counts from 0, so the third spot is doorPos[2], and the message gives
    // the object's path from its root.
    EXPECT_TRUE(saysOnce(lines, "Doors: DoorsController.doorPos[2]: ", "\"Doors/Spot2\" has neither horizontal nor vertical"));

    d.leverPos.push_back(&world.createObject("Lever3", &o));
    // One of the two directions is enough: this spot gets vertical while its horizontal stays
    // false.
    d.doorPos[2]->getComponent<DoorRot>()->vertical = true;
    EXPECT_TRUE(validate(roots).empty());
    // Three door spots for four positions would be an error on a door level. With doorLevel off
    // the same mismatch must pass.
    d.doorPos.pop_back();
    d.doorLevel = false;
    EXPECT_TRUE(validate(roots).empty()) << "a level without a door places nothing";
}

TEST_F(ObjectRules, ARandomTrapPlacerNeedsTwoTemplates) {
    GameObject& o = world.createObject("Traps");
    auto& c = o.addComponent<RandomTrapsController>();
    c.traps.push_back({&world.createTemplate("Spikes")});
    std::vector<GameObject*> roots = {&o};
    auto lines = validate(roots);
    // Stops here on a wrong count, since the steps after it build on this single fault.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(saysOnce(lines, "Traps: RandomTrapsController.traps: ", "holds 1 template"));
    c.traps.push_back({&world.createTemplate("Quicksand")});
    EXPECT_TRUE(validate(roots).empty());
}

TEST_F(ObjectRules, ARobotLevelNeedsTwoTargetsAndAHidingSpotThatTheRobotCanFind) {
    GameObject& robot = world.createObject("Robot");
    robot.addComponent<Escorpitron>();
    GameObject& spots = world.createObject("Spots");
    // The tagged objects are children of a root, so the rule has to search below the roots it is
    // given.
    GameObject& target = world.createObject("Target0", &spots);
    target.setTag("TPosition");
    GameObject& hidden = world.createObject("Target1", &spots);
    hidden.setTag("TPosition");
    hidden.setActive(false);  // the look-up at start passes over it
    std::vector<GameObject*> roots = {&robot, &spots};
    auto lines = validate(roots);
    EXPECT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    // Two objects carry the tag, but the inactive one does not count, hence 1.
    EXPECT_TRUE(saysOnce(lines, "Robot: Escorpitron.tPositions: ", "1 object tagged \"TPosition\""));
    EXPECT_TRUE(saysOnce(lines, "Robot: Escorpitron.spawnPos: ", "no object tagged \"EscorpiPos\""));
    // Neither tag exists under this single root, which would give both errors in a scene. The
    // template flag alone silences them.
    EXPECT_TRUE(validate({&robot}, /*isTemplate*/ true).empty()) << "the robot's template leaves them to the scene";

    hidden.setActive(true);
    // The same `roots` list serves again because the hiding spot is added under "Spots", which is
    // already in it.
    world.createObject("Hide", &spots).setTag("EscorpiPos");
    EXPECT_TRUE(validate(roots).empty());
}

}  // namespace
}  // namespace tl::test
