// What the mummy's sensor touches: a mummy door opens and holds it for a wall break, the flash
// stuns it, anything else does nothing.
#include "MummyFixture.h"

namespace tl::test {
namespace {

using Sensor = MummyTest;

TEST_F(Sensor, ReactsToMummyDoorsAndTheFlashOnly) {
    struct Case {
        const char* tag;
        bool breaks, stuns;
    } cases[] = {{"MummyDoor", true, false}, {"Flash", false, true}, {"Untagged", false, false}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.tag);
        // Every case starts from an empty world without a mesh, so the mummy and thing of the case
        // before cannot touch the new sensor.
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        world.system<NavigationSystem>().clear();
        makeMummy();
        GameObject& thing = world.createObject("Thing");
        thing.setTag(k.tag);
        // Placed on the mummy itself, within the sensor's 0.5 radius, so the first step makes
        // contact without any walking.
        thing.setPosition(kMummyStart);
        thing.addComponent<BoxCollider>().isTrigger = true;
        auto& doorAnim = thing.addComponent<Animator>();
        doorAnim.controller = parameterController();
        world.step(kFrame);
        EXPECT_EQ(doorAnim.getBool("Open"), k.breaks);
        EXPECT_EQ(mummy->attacking(), k.breaks);
        EXPECT_EQ(mummy->flashed(), k.stuns);
        EXPECT_EQ(agent().isStopped(), k.breaks || k.stuns);
    }
}

TEST_F(Sensor, ADoorHoldsTheMummyStillForTwoSecondsWithoutAStrike) {
    makeMummy();
    GameObject& door = world.createObject("Door");
    door.setTag("MummyDoor");
    door.setPosition(kMummyStart);
    door.addComponent<BoxCollider>().isTrigger = true;
    world.step(kFrame);
    ASSERT_TRUE(mummy->attacking());
    const Vec3 held = mummy->gameObject().position();
    // One unit away is inside the 1.5 stopping distance, so from here on only the door's hold
    // keeps the mummy from striking.
    moveTo(*player, kMummyStart + Vec2{1, 0});  // within reach

    run(1.9f);
    EXPECT_EQ(mummy->gameObject().position(), held);
    EXPECT_EQ(voiceClip(), "") << "no strike began";
    EXPECT_EQ(canvas().health, 3);
    // The two runs bracket the end of the hold: at 1.9 s it must still last, at 2.1 s it must be
    // over.
    run(0.2f);
    EXPECT_EQ(voiceClip(), "attack") << "free again, it strikes";
}

}  // namespace
}  // namespace tl::test
