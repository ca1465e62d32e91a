// Property tracks: stepping and interpolating keys, channels, child active flags, component
// enabled flags, the transform, loops, and targets that are missing or do not fit.
#include "AnimFixture.h"

namespace tl::animtest {
namespace {

// Makes a clip without tracks. Its name "test" is what the error messages below are expected to
// quote.
std::shared_ptr<AnimationClip> clip(float length, bool loop = false) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "test";
    c->length = length;
    c->loop = loop;
    return c;
}

using Tracks = AnimTest;

TEST_F(Tracks, FloatsVectorsAndColoursInterpolateTheRestStep) {
    auto c = clip(1);
    c->addTrack({"", "Painter", "weight"}).key(0, 0.0f).key(1, 2.0f);
    c->addTrack({"", "Painter", "color.a"}).key(0, 1.0f).key(0.5f, 0.0f);
    // The same kind of field as the alpha track, but stepped: it holds 1 until the key at 0.5 s,
    // where an interpolated one would be at 0.5 after 0.25 s.
    c->addTrack({"", "Painter", "color.r"}, /*step*/ true).key(0, 1.0f).key(0.5f, 0.0f);
    c->addTrack({"", "Painter", "offset"}).key(0, Vec2{0, 0}).key(1, Vec2{2, -4});
    c->addTrack({"", "Painter", "frame"}).key(0, 0).key(0.5f, 5);
    c->addTrack({"", "Painter", "flag"}).key(0, false).key(0.5f, true);
    c->addTrack({"", "Painter", "sprite"}).key(0, sprites.key("a")).key(0.5f, sprites.key("b"));
    Animator& a = animated(single(c));
    Painter& p = painter(a);
    // Set before playback. The tracks must replace red and alpha and leave green and blue alone.
    p.color = {0.2f, 0.3f, 0.4f, 1};

    // A quarter of the way, the weight is 0.25 x 2 = 0.5 and the offset (0.5, -1). Alpha is
    // halfway between its keys at 0 and 0.5 s.
    run(0.25f);
    EXPECT_NEAR(p.weight, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
    EXPECT_EQ(p.color.r, 1.0f);
    EXPECT_NEAR(p.offset.x, 0.5f, 1e-4);
    EXPECT_NEAR(p.offset.y, -1.0f, 1e-4);
    EXPECT_EQ(p.frame, 0);
    EXPECT_FALSE(p.flag);
    EXPECT_EQ(p.sprite->name, "a");
    EXPECT_EQ(p.color.g, 0.3f);  // channels not animated stay as they were
    EXPECT_EQ(p.color.b, 0.4f);

    // Brings the time to 0.75 s, past the last key of every track that ends at 0.5 s.
    run(0.5f);
    EXPECT_NEAR(p.weight, 1.5f, 1e-4);
    EXPECT_EQ(p.color.a, 0.0f);  // the last key holds
    EXPECT_EQ(p.color.r, 0.0f);
    EXPECT_EQ(p.frame, 5);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.sprite->name, "b");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Tracks, HeldValuesStayHeldAgainstOtherWritersAndChangeWithTheState) {
    // A lid: "Closed" holds its sprite and its hitbox off; "Open" holds others. Game code that
    // writes the same fields between frames is overruled at the next step, as on every step.
    auto closed = clip(0.5f), open = clip(0.5f, true);
    closed->addTrack({"", "Painter", "sprite"}).key(0, sprites.key("shut"));
    closed->addTrack({"", "TestBox", "enabled"}).key(0, false);
    closed->addTrack({"", "Painter", "frame"}).key(0, 3);
    // The second sprite separates the halves of the loop. The three "open" checks fall at about
    // 0.1 s, 0.3 s and just after 0.5 s, where the wrap brings "open0" back.
    open->addTrack({"", "Painter", "sprite"}).key(0, sprites.key("open0")).key(0.25f, sprites.key("open1"));
    open->addTrack({"", "TestBox", "enabled"}).key(0, true);
    open->addTrack({"", "Painter", "frame"}).key(0, 7);
    auto m = std::make_shared<AnimatorController>();
    m->addParameter("Open", ParamType::Bool);
    m->addState("Closed", closed);
    m->addState("Open", open);
    m->addTransition("Closed", "Open", {Condition::equals("Open", 1)});
    m->addTransition("Open", "Closed", {Condition::equals("Open", 0)});
    Animator& a = animated(m);
    Painter& p = painter(a);
    // Added after the animator but before the first step, early enough for the "enabled" tracks to
    // find it.
    TestBox& box = a.gameObject().addComponent<TestBox>();

    struct Step {
        bool open;
        float seconds;
        const char* sprite;
        bool enabled;
        int frame;
    } steps[] = {{false, 0.2f, "shut", false, 3}, {false, 0.6f, "shut", false, 3}, {true, 0.1f, "open0", true, 7},
                 {true, 0.2f, "open1", true, 7},  {true, 0.2f, "open0", true, 7},  {false, 0.1f, "shut", false, 3}};
    // The steps build on each other: the animator is not restarted, so time and state carry over
    // from one row to the next.
    for (const Step& s : steps) {
        a.setBool("Open", s.open);
        run(s.seconds);
        EXPECT_EQ(p.sprite->name, s.sprite) << s.sprite;
        EXPECT_EQ(box.enabled(), s.enabled) << s.sprite;
        EXPECT_EQ(p.frame, s.frame) << s.sprite;
        // Another writer between frames: the next step puts the animation's values back.
        p.sprite = sprites.get("painted");
        // Writes the opposite of the expected flag, so a value that is not put back cannot pass by
        // chance.
        box.setEnabled(!s.enabled);
        p.frame = -1;
        // One frame must restore all three fields, even where no key has been passed since the
        // last step. The animator therefore cannot limit its writes to changes of key.
        world.step(kFrame);
        EXPECT_EQ(p.sprite->name, s.sprite) << "overruled, " << s.sprite;
        EXPECT_EQ(box.enabled(), s.enabled) << "overruled, " << s.sprite;
        EXPECT_EQ(p.frame, s.frame) << "overruled, " << s.sprite;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Tracks, KeysHoldOutsideTheirRangeAndEqualTimesJump) {
    Track t;
    // Keys are kept in time order, and those with equal times in the order they were added. At 0.5
    // s the later one wins, giving a jump from 0 to 1.
    t.key(0.5f, 0.0f).key(0.5f, 1.0f).key(1, 3.0f).key(0.25f, 0.0f);  // added out of order
    struct Case {
        float at, expected;
    } cases[] = {{0, 0}, {0.25f, 0}, {0.49f, 0}, {0.5f, 1}, {0.75f, 2}, {1, 3}, {2, 3}};
    // 0.75 s lies halfway between 1 at 0.5 s and 3 at 1 s, which gives 2. Times before the first
    // key or after the last give that key's value.
    for (auto c : cases) EXPECT_FLOAT_EQ(std::get<float>(t.sample(c.at)), c.expected) << c.at;
}

TEST_F(Tracks, AKeptCursorFindsTheKeysASearchFinds) {
    // Forward, back, across equal times, before the first key and past the last: as a loop
    // wraps, a state restarts and a clip is scrubbed.
    Track track;
    track.key(0.25f, 0.0f).key(0.5f, 1.0f).key(0.5f, 3.0f).key(1, 5.0f);
    // Carried from one lookup to the next, so each starts from wherever the one before left it.
    // The result must not depend on that.
    std::size_t cursor = 0;
    // The order matters more than the times: 0.99 to 0.1 goes back as a loop does, 0.5 lands on
    // the equal keys, and -1 and 1.5 lie outside the range.
    for (float t : {0.3f, 0.6f, 0.99f, 0.1f, 0.5f, 1.5f, 0.25f, -1.0f, 0.75f, 0.49f, 1.0f, 0.0f}) {
        const Track::Sample kept = track.at(t, cursor), searched = track.at(t);
        EXPECT_EQ(kept.from, searched.from) << t;
        EXPECT_EQ(kept.to, searched.to) << t;
        EXPECT_EQ(kept.u, searched.u) << t;
    }
}

TEST_F(Tracks, ChildActiveFlagAndComponentEnabledFlag) {
    GameObject& mummy = world.createObject("Mummy");
    GameObject& hitbox = world.createObject("Hitbox", &mummy);
    // Sits two levels down, so its track needs a path with a slash, "Hitbox/Inner", counted from
    // the animator's object.
    auto& box = world.createObject("Inner", &hitbox).addComponent<TestBox>();
    box.setEnabled(false);
    GameObject& glow = world.createObject("Glow", &mummy);
    glow.setActive(false);
    auto c = clip(0.5f);
    // Named by its registered base, as a track on any collider would be.
    c->addTrack({"Hitbox/Inner", "TestCollider", "enabled"}).key(0, false).key(0.1f, true).key(0.3f, false);
    // An empty component name addresses the object itself, whose only property is "active".
    c->addTrack({"Glow", "", "active"}).key(0, false).key(0.2f, true);
    mummy.addComponent<Animator>().controller = single(c);

    // One check falls in each stretch between the key times 0.1, 0.2 and 0.3 s. The box goes off
    // again at 0.3 s while the glow stays on, held by its last key.
    struct Step {
        float until;
        bool boxEnabled, glowActive;
    } steps[] = {{0.05f, false, false}, {0.15f, true, false}, {0.25f, true, true}, {0.35f, false, true}};
    float now = 0;
    for (auto s : steps) {
        run(s.until - now);
        now = s.until;
        EXPECT_EQ(box.enabled(), s.boxEnabled) << s.until;
        EXPECT_EQ(glow.activeSelf(), s.glowActive) << s.until;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Tracks, TheTransformIsAPseudoComponent) {
    GameObject& root = world.createObject("Canvas");
    GameObject& circle = world.createObject("Circle", &root);
    auto c = clip(0.5f);
    // Z has the same value in both keys and must stay at exactly 1 while x and y shrink.
    c->addTrack({"Circle", "Transform", "scale"}).key(0, Vec3{1, 1, 1}).key(0.5f, Vec3{0, 0, 1});
    // Animates a single channel of the position, as "color.a" does for a colour.
    c->addTrack({"Circle", "Transform", "position.x"}).key(0, 0.0f).key(0.5f, 4.0f);
    c->addTrack({"Circle", "Transform", "rotation"}).key(0, 0.0f).key(0.5f, 90.0f);
    root.addComponent<Animator>().controller = single(c);
    run(0.25f);
    EXPECT_NEAR(circle.transform().scale.x, 0.5f, 1e-4);
    EXPECT_NEAR(circle.transform().scale.y, 0.5f, 1e-4);
    EXPECT_EQ(circle.transform().scale.z, 1.0f);
    EXPECT_NEAR(circle.transform().position.x, 2.0f, 1e-4);
    EXPECT_NEAR(circle.transform().rotation, 45.0f, 1e-3);
    // The time is now past the end of the clip, so the last key must hold.
    run(0.5f);
    EXPECT_EQ(circle.transform().scale.x, 0.0f);
}

TEST_F(Tracks, LoopingClipsWrapAround) {
    auto c = clip(0.4f, true);
    // Within the 0.4 s loop 0.5 s falls on 0.1 s and 0.7 s on 0.3 s. The check at 0.9 s comes
    // after a second wrap and falls on 0.1 s again.
    c->addTrack({"", "Painter", "sprite"}).key(0, sprites.key("w0")).key(0.2f, sprites.key("w1"));
    Painter& p = painter(animated(single(c)));
    struct Step {
        float until;
        const char* frame;
    } steps[] = {{0.1f, "w0"}, {0.3f, "w1"}, {0.5f, "w0"}, {0.7f, "w1"}, {0.9f, "w0"}};
    float now = 0;
    for (auto s : steps) {
        run(s.until - now);
        now = s.until;
        EXPECT_EQ(p.sprite->name, s.frame) << s.until;
    }
}

// Puts one faulty track in front of a good one. The fault must be logged a single time, even when
// the state is entered again, and must not keep the good track from playing.
TEST_F(Tracks, ATargetThatIsMissingOrDoesNotFitIsLoggedOnceAndTheRestPlays) {
    struct Case {
        TrackTarget target;
        KeyValue key;
        std::vector<std::string> says;
    } cases[] = {
        {{"Nope", "", "active"}, true, {"\"Thing\" has no child \"Nope\""}},
        {{"", "TestBox", "enabled"}, true, {"\"Thing\" has no TestBox"}},
        {{"", "Painter", "wieght"}, 1.0f, {"Painter has no field \"wieght\"", "weight"}},
        {{"", "Painter", "weight"}, true, {"keys must be float, not bool"}},
        {{"", "Painter", "sprite"}, AssetKey{"sound", "x", nullptr}, {"keys must be testsprite assets, not sound"}},
        {{"", "Painter", "label"}, 1, {"Painter.label is a string"}},
    };
    for (auto& c : cases) {
        // The fixture collects errors for the whole test, so the list is emptied before each case
        // counts its own.
        errors.clear();
        auto bad = clip(0.5f);
        bad->addTrack(c.target).key(0, c.key);
        bad->addTrack({"", "Painter", "frame"}).key(0, 1).key(0.2f, 2);
        auto m = single(bad);
        m->addParameter("again", ParamType::Trigger);
        // Allows "Play" to lead to itself, so that its tracks come into use a second time and
        // could log the same fault again.
        m->addTransition("any", "Play", {Condition::set("again")}, {}, /*toSelf*/ true);
        Animator& a = animated(m);
        run(0.1f);
        a.setTrigger("again");  // enters the state a second time
        run(0.2f);
        EXPECT_EQ(painter(a).frame, 2) << c.says[0];
        // Stops the test unless there is exactly one error, since the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.says[0];
        for (auto& s : c.says) EXPECT_NE(errors[0].find(s), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("clip \"test\""), std::string::npos) << errors[0];
        // Removes this case's animator before the next begins, so that it cannot add to the errors
        // counted there.
        world.destroy(a.gameObject());
        world.step(kFrame);
    }
}

TEST_F(Tracks, ATargetDestroyedDuringPlayIsSkipped) {
    GameObject& root = world.createObject("Door");
    GameObject& glow = world.createObject("Glow", &root);
    auto c = clip(1);
    // A single key that holds for the whole clip, so the track still has a value for its target
    // when that is destroyed.
    c->addTrack({"Glow", "", "active"}).key(0, true);
    c->addTrack({"", "Painter", "weight"}).key(0, 0.0f).key(1, 1.0f);
    root.addComponent<Painter>();
    root.addComponent<Animator>().controller = single(c);
    run(0.2f);
    // The target goes away in the middle of the clip, after its track has already been applied.
    world.destroy(glow);
    run(0.3f);
    // The other track must have played on through the loss: 0.2 s and 0.3 s make 0.5.
    EXPECT_NEAR(root.getComponent<Painter>()->weight, 0.5f, 1e-3);
    // Unlike a child that is missing from the start, one destroyed during play is not reported.
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tl::animtest
