// Empty sarcophagi: a close tap while the game runs opens them, with their sound, once.
#include "LevelFixture.h"
#include "level/EmptyBox.h"

namespace tl::test {
namespace {

// Builds a sarcophagus at the origin and sends taps through the physics system, then reads the
// outcome from the box's closed state, the animator's Open bool and the audio source. Both tests
// step a frame between building the scene and tapping it.
class EmptySarcophagi : public LevelTest {
protected:
    /// An empty sarcophagus at the origin with its animator and a short opening sound.
    EmptyBox& makeEmpty() {
        GameObject& s = world.createObject("EmptySarcophagus");
        s.addComponent<BoxCollider>().size = {0.9f, 1.8f};
        s.addComponent<Animator>().controller = parameterController();
        s.addComponent<AudioSource>().setClip(silence("hollow", 0.3));
        return s.addComponent<EmptyBox>();
    }
    static bool opened(EmptyBox& b) { return b.gameObject().getComponent<Animator>()->getBool("Open"); }
    static bool sounding(EmptyBox& b) { return b.gameObject().getComponent<AudioSource>()->isPlaying(); }
};

TEST_F(EmptySarcophagi, ATapFromAsCloseAsAFullOneNeedsOpensItWithItsSound) {
    // The reach is a circle of radius 2 with its edge included: (0, -2) opens, while (1.5, 1.5) is
    // about 2.12 away and does not, though each axis alone is within 2.
    struct Case {
        Vec2 player;
        bool opens;
    } cases[] = {{{1, 0}, true}, {{0, -2}, true}, {{2.01f, 0}, false}, {{1.5f, 1.5f}, false}};
    for (auto k : cases) {
        SCOPED_TRACE(std::to_string(k.player.x) + ", " + std::to_string(k.player.y));
        // The cases share one world, so the previous player and box must go before new ones are
        // built.
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        makePlayer(k.player);
        EmptyBox& b = makeEmpty();
        world.step(kFrame);
        physics().tapAt({0, 0});
        EXPECT_EQ(b.closed(), !k.opens);
        EXPECT_EQ(opened(b), k.opens);
        EXPECT_EQ(sounding(b), k.opens);
    }
}

TEST_F(EmptySarcophagi, ItOpensOnceAndNotWhileThePauseHoldsTheGame) {
    makePlayer({1, 0});
    EmptyBox& b = makeEmpty();
    world.step(kFrame);
    world.clock().setTimeScale(0);
    world.step(kFrame);
    physics().tapAt({0, 0});
    EXPECT_TRUE(b.closed());
    EXPECT_FALSE(sounding(b));
    world.clock().setTimeScale(1);
    world.step(kFrame);
    physics().tapAt({0, 0});
    EXPECT_FALSE(b.closed());
    // Half a second outlasts the 0.3 s clip, so any sound after the next tap would be a fresh
    // start.
    run(0.5f);
    ASSERT_FALSE(sounding(b));
    physics().tapAt({0, 0});
    EXPECT_FALSE(sounding(b)) << "an open sarcophagus stays quiet";
}

}  // namespace
}  // namespace tl::test
