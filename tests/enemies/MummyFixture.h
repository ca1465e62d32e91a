#pragma once
// The mummy in a walled room 22 units long, built in code: a kinematic body, a navigation agent
// (top speed 4, no acceleration, stopping distance 1.5), an animator whose attack state ("Int" 1)
// switches the hitbox on for its first half second, a 4 x 4 hitbox with AttackCol, a sensor with
// EnemyCollision, and the walking and voice sources on children "Feet" and "Voice".
#include "level/LevelFixture.h"
#include "enemies/AttackCol.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCollision.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationSystem.h"

namespace tl::test {

inline const std::vector<std::string> kRoom = {
    "########################",
    "#......................#",
    "#......................#",
    "#......................#",
    "#......................#",
    "#......................#",
    "########################",
};
inline constexpr Vec2 kMummyStart{2.5f, 3.5f};
inline constexpr Vec2 kFar{20.5f, 3.5f};
inline constexpr float kStop = 1.5f;

/// Stands in for the dialogue's DialogueManager: the mummy reads its flag by name.
struct FakeDialogueManager : Component {
    bool dialogueActive = false;
    static void describe(TypeBuilder<FakeDialogueManager>& t) {
        t.field("dialogueActive", &FakeDialogueManager::dialogueActive);
    }
};

class MummyTest : public LevelTest {
protected:
    MummyTest() {
        // Navigation before physics (which the first collider creates), so that contacts of a
        // frame see where the agents moved in it.
        auto& nav = world.system<NavigationSystem>();
        std::string error;
        auto grid = NavGrid::fromRows(kRoom, ".", error);
        EXPECT_TRUE(grid) << error;
        if (grid) buildMesh = [&nav, g = *grid] { EXPECT_TRUE(nav.build(g, 0.35f)) << nav.lastError(); };
        Registry::instance().add<FakeDialogueManager>("DialogueManager");
    }

    /// The mummy at kMummyStart (the mesh is built first unless withMesh is false), the player at `at`.
    Enemy& makeMummy(Vec2 at = kFar, bool withMesh = true) {
        if (withMesh) buildMesh();
        makePlayer(at);
        GameObject& m = world.createObject("Mummy");
        m.setTag("Mummy");
        m.setPosition(kMummyStart);
        m.addComponent<Rigidbody>().bodyType = "kinematic";
        auto& agent = m.addComponent<NavAgent>();
        agent.speed = 4;
        agent.acceleration = 0;
        agent.stoppingDistance = kStop;
        m.addComponent<Animator>().controller = mummyController();

        GameObject& hitbox = world.createObject("Hitbox", &m);
        auto& box = hitbox.addComponent<BoxCollider>();
        box.size = {4, 4};
        box.isTrigger = true;
        box.setEnabled(false);
        hitbox.addComponent<AttackCol>();
        GameObject& sensor = world.createObject("Sensor", &m);
        auto& circle = sensor.addComponent<CircleCollider>();
        circle.radius = 0.5f;
        circle.isTrigger = true;
        sensor.addComponent<EnemyCollision>();
        auto& feet = world.createObject("Feet", &m).addComponent<AudioSource>();
        feet.setClip(silence("walk"));
        feet.setLoop(true);
        auto& voice = world.createObject("Voice", &m).addComponent<AudioSource>();

        auto& e = m.addComponent<Enemy>();
        e.attackCol = &box;
        e.source1 = &feet;
        e.source2 = &voice;
        e.mummySound = {silence("attack"), silence("stun")};
        mummy = &e;
        return e;
    }

    static std::shared_ptr<AnimatorController> mummyController() {
        auto strike = std::make_shared<AnimationClip>();
        strike->name = "strike";
        strike->length = 1;
        strike->addTrack({"Hitbox", "BoxCollider", "enabled"}).key(0, true).key(0.5f, false);
        auto c = std::make_shared<AnimatorController>();
        c->name = "mummy";
        c->addParameter("Int", ParamType::Int);
        c->addState("Walk");
        c->addState("Attack", strike);
        c->addState("Stun");
        c->addTransition(AnimatorController::kAny, "Walk", {Condition::equals("Int", 0)});
        c->addTransition(AnimatorController::kAny, "Attack", {Condition::equals("Int", 1)});
        c->addTransition(AnimatorController::kAny, "Stun", {Condition::equals("Int", 2)});
        return c;
    }

    NavAgent& agent() const { return *mummy->agent; }
    int animation() const { return mummy->gameObject().getComponent<Animator>()->getInteger("Int"); }
    AudioSource& feet() const { return *mummy->source1; }
    AudioSource& voice() const { return *mummy->source2; }
    std::string voiceClip() const { return voice().clip() ? voice().clip()->name : ""; }
    bool hitboxOn() const { return mummy->attackCol->enabled(); }

    /// Steps until the mummy starts an attack (at most `seconds`); false if it never does.
    bool runUntilAttack(float seconds = 10) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            world.step(kFrame);
            if (mummy->attacking()) return true;
        }
        return false;
    }

    std::function<void()> buildMesh = [] {};
    Enemy* mummy = nullptr;
};

}  // namespace tl::test
