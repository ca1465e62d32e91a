// The level music's cross-fade and ending, the pause of a source, and the following camera.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "level/TreasuresController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "player/AudioPause.h"
#include "player/CameraController.h"
#include "player/MusicChanger.h"

namespace tl::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The clip gets seconds * kAudioRate samples, any fraction dropped, all at the same level of 0.1.
// The tests care about its length and its identity, not about how it sounds.
std::shared_ptr<AudioClip> clip(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(static_cast<std::size_t>(seconds * kAudioRate), 0.1f);
    return c;
}

// A world in which the controller's spawnedMummy flag is the only thing a test flips to start the
// cross-fade. The changer works on three looping sources under one Music object, and tests watch
// its effect through their volumes, clips and play states. The pointers refer to components that
// the world owns.
class LevelMusic : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerAllTypes();
        app::createSystems(world);
        // The batch lasts until SetUp returns, so it closes only once the changer has its sources,
        // clips and controller. Wiring added to this fixture belongs inside the same scope.
        World::Batch batch(world);
        GameObject& tc = world.createObject("TController");
        controller = &tc.addComponent<TreasuresController>();
        controller->tutorial = true;  // no deal of sarcophagi in this little world
        GameObject& music = world.createObject("Music");
        // Creates a child of Music with its own looping source and returns a pointer to it. With 8
        // s of sound, exploration and chase outlast each stretch that the tests step through.
        auto source = [&](const char* name, float seconds) {
            auto& s = world.createObject(name, &music).addComponent<AudioSource>();
            s.setClip(clip(seconds));
            s.setLoop(true);
            return &s;
        };
        exploration = source("Exploration", 8);
        chase = source("Chase", 8);
        jingle = source("Jingle", 2);
        changer = &music.addComponent<MusicChanger>();
        changer->source = exploration;
        changer->source2 = chase;
        changer->source3 = jingle;
        changer->winFanfare = clip(2);
        changer->ambient = clip(4);
        changer->treasuresController = &tc;
    }
    // Starts both tracks together, then steps one frame so that the changer can set the opening
    // state: exploration at 0.5, chase at 0 and not playing. Tests call this before they touch the
    // flag, so that a fade starts from known volumes.
    void startMusic() {
        exploration->play();
        chase->play();
        world.step(kFrame);
    }
    World world;
    TreasuresController* controller = nullptr;
    AudioSource *exploration = nullptr, *chase = nullptr, *jingle = nullptr;
    MusicChanger* changer = nullptr;
};

TEST_F(LevelMusic, ExplorationPlaysAloneUntilTheMummyIsLooseThenCrossFadesInAboutTwentyFrames) {
    startMusic();
    EXPECT_FLOAT_EQ(exploration->volume(), 0.5f);
    EXPECT_FLOAT_EQ(chase->volume(), 0);
    EXPECT_FALSE(chase->isPlaying());
    controller->spawnedMummy = true;
    int frames = 0;
    // The changer's own spawnedMummy() turns true when the fade is over, so frames counts its
    // length. The limit of 100 makes a fade that never ends fail the checks below instead of
    // hanging the test.
    while (!changer->spawnedMummy() && frames < 100) {
        world.step(kFrame);
        ++frames;
    }
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 21);
    EXPECT_FLOAT_EQ(exploration->volume(), 0);
    EXPECT_FALSE(exploration->isPlaying());
    EXPECT_TRUE(chase->isPlaying());
    // Stepped frame by frame, the chase may finish a little short of 0.5, so a range is checked
    // here; only the large single frame is expected to land on 0.5 exactly.
    EXPECT_GT(chase->volume(), 0.4f);
    EXPECT_LE(chase->volume(), 0.5f);
}

TEST_F(LevelMusic, OneLargeFrameCompletesTheCrossFade) {
    startMusic();
    controller->spawnedMummy = true;
    world.clock().maxDelta = 0.5f;  // a frame long enough that the fade factor reaches 1
    // This one step is as long as 15 normal frames (15 / 60 = 0.25 s), and maxDelta has to be
    // raised first to let it through whole.
    world.step(0.25f);
    EXPECT_TRUE(changer->spawnedMummy());
    EXPECT_FLOAT_EQ(exploration->volume(), 0);
    EXPECT_FLOAT_EQ(chase->volume(), 0.5f);
}

TEST_F(LevelMusic, WhilePausedTheVolumesHoldButTheChaseIsResumed) {
    startMusic();
    controller->spawnedMummy = true;
    world.step(kFrame);
    // Read one frame into the fade, when the volume would still be moving if time ran. A value
    // taken before the fade or after it would hold without any pause.
    const float before = exploration->volume();
    world.clock().setTimeScale(0);
    // The chase is paused by hand to show that the changer starts it again even in a frame with
    // time scale 0.
    chase->pause();
    world.step(kFrame);
    EXPECT_FLOAT_EQ(exploration->volume(), before);
    EXPECT_TRUE(chase->isPlaying());
}

TEST_F(LevelMusic, TheEndPlaysItsFanfareOrJingleThenTheAmbientLoopTwoSecondsLater) {
    // Both endings run in the same world, so the second pass starts from the sources as Win left
    // them, with the ambient clip already on exploration.
    for (bool won : {true, false}) {
        startMusic();
        if (won) changer->Win();
        else changer->Lose();
        // No frame is stepped between the call and these checks: stopping the tracks, swapping the
        // clips and starting the jingle must happen within Win() or Lose() itself.
        EXPECT_FALSE(exploration->isPlaying());
        EXPECT_EQ(exploration->clip(), changer->ambient);
        EXPECT_FALSE(chase->isPlaying());
        EXPECT_EQ(jingle->isPlaying(), !won);
        if (won) {
            EXPECT_EQ(chase->clip(), nullptr) << "the fanfare plays once over a cleared source";
        }
        // 110 frames are 1.83 s, still before the ambient loop; the 15 after them bring the total
        // to 125 frames, or 2.08 s, just past its start.
        for (int i = 0; i < 110; ++i) world.step(kFrame);
        EXPECT_FALSE(exploration->isPlaying());
        for (int i = 0; i < 15; ++i) world.step(kFrame);
        EXPECT_TRUE(exploration->isPlaying()) << "the ambient loop from 2 s on";
        jingle->stop();
    }
}

TEST(AudioPauseTest, PausesWithTheTimeScaleAndNeverStartsASilentSource) {
    World world;
    app::registerAllTypes();
    app::createSystems(world);
    GameObject& o = world.createObject("Camera");
    auto& played = o.addComponent<AudioSource>();
    played.setClip(clip(4));
    // The second source goes through the same pause and resume as the first but is never played,
    // so a pauser that simply calls play on resume would be caught.
    auto& never = world.createObject("Other").addComponent<AudioSource>();
    never.setClip(clip(4));
    o.addComponent<AudioPause>().source = &played;
    world.createObject("PauseOther").addComponent<AudioPause>().source = &never;
    played.play();
    world.clock().setTimeScale(0);
    world.step(kFrame);
    EXPECT_FALSE(played.isPlaying());
    world.clock().setTimeScale(1);
    world.step(kFrame);
    EXPECT_TRUE(played.isPlaying());
    EXPECT_FALSE(never.isPlaying()) << "resuming a source that never started does nothing";
}

TEST(CameraFollow, DriftsOntoItsTargetAndHoldsWhilePausedOrWithoutOne) {
    World world;
    app::registerAllTypes();
    GameObject& cam = world.createObject("Camera");
    // The camera starts at depth -10 and the target lies at depth 0, so following on all three
    // axes would show up in the z check.
    cam.transform().position = {0, 0, -10};
    cam.addComponent<Camera>();
    auto& follow = cam.addComponent<CameraController>();
    GameObject& target = world.createObject("Player");
    target.transform().position = {4, 3, 0};
    follow.target = &target;
    world.step(kFrame);
    const Vec3 early = cam.position();
    EXPECT_GT(early.x, 0);
    EXPECT_LT(early.x, 4) << "smoothed, not snapped";
    world.clock().setTimeScale(0);
    world.step(kFrame);
    EXPECT_EQ(cam.position(), early);
    world.clock().setTimeScale(1);
    // 120 frames are two seconds, enough for the smoothing to come within a thousandth of the
    // target.
    for (int i = 0; i < 120; ++i) world.step(kFrame);
    EXPECT_NEAR(cam.position().x, 4, 1e-3);
    EXPECT_NEAR(cam.position().y, 3, 1e-3);
    EXPECT_FLOAT_EQ(cam.position().z, -10) << "the camera keeps its depth";
    world.destroy(target);
    world.step(kFrame);
    // The reference position is taken one frame after the target is destroyed, so the comparison
    // covers only a frame that begins with the target gone.
    const Vec3 settled = cam.position();
    world.step(kFrame);
    EXPECT_EQ(cam.position(), settled);
}

}  // namespace
}  // namespace tl::test
