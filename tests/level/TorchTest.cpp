// Torches: the support's preview and placing, through the player's torch button, and the torch
// lying on the floor that the player picks up.
#include "LevelFixture.h"
#include "level/TorchPlace.h"
#include "level/TorchProp.h"

namespace tl::test {
namespace {

// The support stands at x = 5 and the player at x = -5, out of contact. The constructor takes no
// step, so a test can still change the support's fields before its components start, as the last
// test does with `active`.
class Torches : public LevelTest {
protected:
    static constexpr Vec2 kSupportAt{5, 0};
    static constexpr Vec2 kAway{-5, 0};

    Torches() {
        makePlayer(kAway);
        GameObject& s = world.createObject("Support");
        s.setPosition(kSupportAt);
        auto& trigger = s.addComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {1.5f, 1.5f};
        // Kept so that the fixture holds the support's own sprite, the look that must return when
        // a preview is called off.
        bare = sprite("support");
        s.addComponent<SpriteRenderer>().sprite = bare;
        auto placed = std::make_shared<AnimatorController>();
        placed->name = "support";
        placed->addParameter("Placed", ParamType::Bool);
        placed->addState("Empty");
        s.addComponent<Animator>().controller = placed;
        s.addComponent<AudioSource>().setClip(silence("place"));
        // Must be set before the child() calls below, which hang their objects on this support.
        support = &s.addComponent<TorchPlace>();
        support->torchSprite = sprite("torch");
        // The hint and the light start off and the marker starts on. Placing must turn the light
        // on and the marker off, so each check sees a real change.
        support->ps = &child("Hint", false);
        support->light1 = &child("Light", false);
        support->posLight = &child("Marker", true);
    }

    static SpriteHandle sprite(const std::string& name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    }
    GameObject& child(const std::string& name, bool active) {
        GameObject& c = world.createObject(name, &support->gameObject());
        c.setActive(active);
        return c;
    }
    /// A torch lying at `at`: a small trigger, a sprite, a pick-up sound.
    TorchProp& makeTorch(Vec2 at) {
        GameObject& t = world.createObject("Torch");
        t.setPosition(at);
        auto& c = t.addComponent<CircleCollider>();
        c.isTrigger = true;
        c.radius = 0.3f;
        t.addComponent<SpriteRenderer>().sprite = sprite("pickup");
        t.addComponent<AudioSource>().setClip(silence("pickup"));
        return t.addComponent<TorchProp>();
    }

    void standAtSupport() { moveTo(*player, kSupportAt); }
    // Gives the sprite's name, or an empty string when the renderer has none, so a missing sprite
    // fails a comparison instead of crashing the test.
    std::string supportLook() const {
        const auto& s = support->gameObject().getComponent<SpriteRenderer>()->sprite;
        return s ? s->name : "";
    }
    // Both halves of the preview must hold: the torch sprite on the support and the hint object
    // switched on.
    bool previewing() const { return supportLook() == "torch" && support->ps->activeSelf(); }
    Animator& anim() const { return *support->gameObject().getComponent<Animator>(); }

    TorchPlace* support = nullptr;
    SpriteHandle bare;
};

TEST_F(Torches, WithoutATorchTheSupportShowsNoPreviewAndTheButtonPlacesNothing) {
    standAtSupport();
    run(0.5f);
    EXPECT_FALSE(previewing());
    EXPECT_FALSE(canvas().canPlaceTorch);
    EXPECT_FALSE(canvas().torchSup);
    // Pressed although permission was never given, so the button itself has to refuse.
    canvas().TorchBut();
    EXPECT_FALSE(support->light1->activeSelf());
    EXPECT_TRUE(support->enabled());
    EXPECT_FALSE(support->gameObject().getComponent<AudioSource>()->isPlaying()) << "no placing sound";
    EXPECT_FALSE(anim().enabled()) << "an unplaced support that is not active holds its animator off";
}

TEST_F(Torches, ATorchPickedUpAtTheSupportPreviewsOnTheNextFrameOfContactAndIsCountedOnce) {
    standAtSupport();
    // The contact is already under way before the torch exists. The preview must therefore come
    // from the lasting contact, as no new entry happens.
    run(0.2f);
    TorchProp& torch = makeTorch(kSupportAt);
    GameObject& torchObject = torch.gameObject();
    // Waits for the pick-up for at most ten frames, so a torch that is never taken ends in a
    // failed check and not in an endless loop.
    int frames = 0;
    while (canvas().torchCount == 0 && frames++ < 10) world.step(kFrame);
    ASSERT_EQ(canvas().torchCount, 1);
    EXPECT_TRUE(torch.gameObject().getComponent<AudioSource>()->isPlaying()) << "the pick-up sound";
    world.step(kFrame);
    EXPECT_TRUE(previewing());
    EXPECT_TRUE(canvas().canPlaceTorch);
    EXPECT_EQ(canvas().torchSup.get(), &support->gameObject());

    // Out and back in before the torch is removed: still one torch.
    moveTo(*player, kAway);
    run(0.1f);
    moveTo(*player, kSupportAt);
    // About 0.3 s have passed since the pick-up, short of the half second after which the torch
    // goes. The 0.3 s run below takes it past that.
    run(0.2f);
    EXPECT_EQ(canvas().torchCount, 1);
    EXPECT_FALSE(torchObject.destroying()) << "removed half a second after the pick-up, not before";
    run(0.3f);
    // Looked up by name, because the reference taken earlier no longer refers to a live object.
    EXPECT_TRUE(named("Torch").empty());
}

TEST_F(Torches, WalkingAwayBeforePlacingRestoresTheBareSupportAndTakesThePermissionBack) {
    // The count is set directly, which leaves the pick-up out of this test.
    canvas().torchCount = 1;
    standAtSupport();
    run(0.2f);
    ASSERT_TRUE(previewing());
    moveTo(*player, kAway);
    run(0.2f);
    EXPECT_EQ(supportLook(), "support");
    EXPECT_FALSE(support->ps->activeSelf());
    EXPECT_FALSE(canvas().canPlaceTorch);
    EXPECT_FALSE(canvas().torchSup);
    // The press comes after the permission was withdrawn, so the single torch must stay in the
    // count.
    canvas().TorchBut();
    EXPECT_EQ(canvas().torchCount, 1);
}

TEST_F(Torches, PlacingTakesExactlyOneTorchAndASecondPressAtTheSameSupportDoesNothing) {
    // Two torches, so that a wrongly accepted second press would have one to spend: the count must
    // stop at 1 and not fall to 0.
    canvas().torchCount = 2;
    standAtSupport();
    run(0.2f);
    canvas().TorchBut();
    EXPECT_EQ(canvas().torchCount, 1);
    EXPECT_TRUE(support->gameObject().getComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(support->light1->activeSelf());
    EXPECT_FALSE(support->posLight->activeSelf());
    EXPECT_FALSE(support->ps->activeSelf());
    EXPECT_TRUE(anim().enabled());
    EXPECT_TRUE(anim().getBool("Placed"));
    // The collider and the component are both switched off, so this support can offer no further
    // preview.
    EXPECT_FALSE(support->gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(support->enabled());

    world.step(kFrame);  // the trigger's end reaches the disabled support
    EXPECT_FALSE(canvas().canPlaceTorch);
    EXPECT_FALSE(canvas().torchSup);
    // One press right after the contact ended and another half a second later, to catch a
    // permission that returns with time.
    canvas().TorchBut();
    run(0.5f);
    canvas().TorchBut();
    EXPECT_EQ(canvas().torchCount, 1);
    EXPECT_TRUE(support->light1->activeSelf()) << "the placed torch burns on";
}

TEST_F(Torches, AnActiveSupportKeepsItsAnimatorRunningFromTheStart) {
    // Set before the first step, because the start decides whether the animator runs. The first
    // test shows the other outcome, with the animator held off.
    support->active = true;
    world.step(kFrame);
    EXPECT_TRUE(anim().enabled());
}

}  // namespace
}  // namespace tl::test
