// AudioSource: play, one-shots, stop, pause and resume, volumes, and what stops a source.
#include "AudioFixture.h"

namespace tl::test {
namespace {

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, PlayStartsFromTheStartAndRestartsAPlayingOrPausedClip) {
    AudioSource& s = source("Music", music);
    s.play();
    run(30);
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    s.pause();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(events(), (Lines{"start Music music gain=1.00", "pause Music music", "stop Music music",
                               "start Music music gain=1.00"}));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_TRUE(recorder().voices().empty());
}

TEST_F(AudioSourceTest, UnPauseContinuesWherePauseHeld) {
    AudioSource& s = source("Feet", music);
    s.play();
    s.pause();  // primed: waits at the start for the first step
    run(60);
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_FALSE(s.isPlaying());
    s.unPause();
    run(30);
    s.pause();
    run(60);
    s.unPause();
    run(30);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 1.0, 1e-6);
    EXPECT_NEAR(recorder().voices().at(0).position, 1.0, 1e-6);
    EXPECT_EQ(events(), (Lines{"start Feet music gain=1.00", "pause Feet music", "resume Feet music",
                               "pause Feet music", "resume Feet music"}));
}

TEST_F(AudioSourceTest, UnPauseDoesNothingWhenNothingWasPaused) {
    struct Case {
        const char* what;
        void (*before)(AudioSource&);
    };
    const Case cases[] = {
        {"never started", [](AudioSource&) {}},
        {"paused before it ever played", [](AudioSource& s) { s.pause(); }},
        {"stopped after a pause", [](AudioSource& s) { s.play(); s.pause(); s.stop(); }},
        {"played to its end", [](AudioSource& s) {
             s.play();
             for (int i = 0; i < 40; ++i) s.world().step(kFrame);
         }},
    };
    for (const Case& c : cases) {
        AudioSource& s = source(c.what, blip);
        c.before(s);
        events();
        s.unPause();
        run(2);
        EXPECT_FALSE(s.isPlaying()) << c.what;
        EXPECT_TRUE(events().empty()) << c.what;
    }
}

TEST_F(AudioSourceTest, PlayOneShotOverlapsWithoutStoppingTheClip) {
    AudioSource& s = source("Player", music);
    s.setVolume(0.8f);
    s.play();
    run(6);
    s.playOneShot(blip, 0.5f);
    s.playOneShot(blip);
    EXPECT_EQ(recorder().voices().size(), 3u);
    EXPECT_TRUE(s.isPlaying());
    run(31);  // the one-shots end after 0.5 s; the clip plays on
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 37 * kFrame, 1e-5);
    EXPECT_EQ(events(), (Lines{"start Player music gain=0.80", "start Player blip gain=0.40 once",
                               "start Player blip gain=0.80 once", "end Player blip", "end Player blip"}));
}

TEST_F(AudioSourceTest, OneShotPlaysOnAPausedSourceAndPauseAndStopReachIt) {
    AudioSource& chase = source("Chase", music);
    chase.play();
    chase.pause();
    chase.setClip(nullptr);  // the clip goes; the fanfare is a one-shot
    chase.playOneShot(blip);
    EXPECT_EQ(recorder().voices().size(), 1u);
    EXPECT_FALSE(recorder().voices()[0].paused);
    chase.pause();
    chase.unPause();
    chase.stop();
    EXPECT_EQ(events(), (Lines{"start Chase music gain=1.00", "pause Chase music", "stop Chase music",
                               "start Chase blip gain=1.00 once", "pause Chase blip", "resume Chase blip",
                               "stop Chase blip"}));
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingClipAtOnce) {
    AudioSource& s = source("Music", music);
    s.setVolume(0.5f);
    s.play();
    s.playOneShot(blip, 0.5f);
    s.setVolume(0.2f);  // no frame in between
    EXPECT_FLOAT_EQ(recorder().voices().at(0).gain, 0.2f);
    EXPECT_FLOAT_EQ(recorder().voices().at(1).gain, 0.1f);
    s.setVolume(3.0f);
    EXPECT_EQ(s.volume(), 1.0f);
    // Scene data and the scripted runner write the field itself; the next frame catches up.
    const FieldInfo* field = s.type()->field("volume");
    *static_cast<float*>(field->address(s)) = 0.25f;
    run(1);
    EXPECT_FLOAT_EQ(recorder().voices().at(0).gain, 0.25f);
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhileTheGameIsPaused) {
    AudioSource& once = source("Once", blip);
    AudioSource& looped = source("Loop", blip);
    looped.setLoop(true);
    once.play();
    looped.play();
    world.clock().setTimeScale(0);
    run(45);  // 0.75 s of real time
    EXPECT_FALSE(once.isPlaying()) << "a clip ends on real time";
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.25, 1e-5);
}

TEST_F(AudioSourceTest, DeactivatingDisablingOrDestroyingStopsEverything) {
    struct Case {
        const char* what;
        void (*act)(AudioSource&);
    };
    const Case cases[] = {
        {"object deactivated", [](AudioSource& s) { s.gameObject().setActive(false); }},
        {"parent deactivated", [](AudioSource& s) { s.gameObject().parent()->setActive(false); }},
        {"component disabled", [](AudioSource& s) { s.setEnabled(false); }},
        {"object destroyed", [](AudioSource& s) { s.world().destroy(s.gameObject()); }},
    };
    for (const Case& c : cases) {
        GameObject& parent = world.createObject(std::string("parent of ") + c.what);
        AudioSource& s = source(c.what, music, &parent);
        Ref<AudioSource> ref(&s);
        s.play();
        s.playOneShot(blip);
        c.act(s);
        run(1);
        EXPECT_TRUE(recorder().voices().empty()) << c.what;
        if (!ref) continue;
        EXPECT_FALSE(s.isPlaying()) << c.what;
        parent.setActive(true);
        s.gameObject().setActive(true);
        s.setEnabled(true);
        s.unPause();
        EXPECT_TRUE(recorder().voices().empty()) << c.what << ": back on, a stopped source stays silent";
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* o;
    {
        World::Batch batch(world);
        o = &world.createObject("Ambient");
        AudioSource& s = o->addComponent<AudioSource>();
        s.setClip(music);
        s.setPlayOnAwake(true);
        s.setLoop(true);
    }
    EXPECT_EQ(events(), (Lines{"start Ambient music gain=1.00 loop"}));
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(events(), (Lines{"stop Ambient music", "start Ambient music gain=1.00 loop"}));
}

TEST_F(AudioSourceTest, PlayingAnInactiveSourceWarnsAndDoesNothing) {
    AudioSource& s = source("Sleeping", music);
    s.gameObject().setActive(false);
    s.play();
    s.playOneShot(blip);
    EXPECT_TRUE(events().empty());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Sleeping"), std::string::npos);
}

TEST_F(AudioSourceTest, OperationsCanBeCalledByName) {
    AudioSource& s = source("Lever", music);
    for (const char* op : {"Play", "Pause", "UnPause", "Stop"}) EXPECT_TRUE(Registry::call(s, op)) << op;
    EXPECT_EQ(events(), (Lines{"start Lever music gain=1.00", "pause Lever music", "resume Lever music",
                               "stop Lever music"}));
}

}  // namespace
}  // namespace tl::test
