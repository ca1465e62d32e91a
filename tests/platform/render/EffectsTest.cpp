// Trails and particles: what they record and simulate, and what they draw.
#include "RenderFixture.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace tl::test {
namespace {

using Kind = RecordingGraphics::Kind;

class EffectsTest : public RenderFixture {
protected:
    // The base has to run first, as it gives the world its graphics backend.
    void SetUp() override {
        RenderFixture::SetUp();
        camera();
    }
    // Start and end colours differ in alpha alone, so a vertex's alpha tells how far along the
    // trail it lies.
    TrailRenderer& trail() {
        GameObject& o = world.createObject("Marker");
        auto& t = o.addComponent<TrailRenderer>();
        t.time = 0.5f;
        t.color = {1, 0, 0, 1};
        t.endColor = {1, 0, 0, 0};
        return t;
    }
    // The object moves before the step, so the frame already sees its new place. The step is per
    // frame: 0.1 here is 6 units a second.
    void walk(GameObject& o, int frames, Vec2 step) {
        for (int i = 0; i < frames; ++i) {
            o.transform().position = o.transform().position + Vec3(step);
            frame();
        }
    }
};

TEST_F(EffectsTest, TrailFollowsItsObjectForItsTime) {
    TrailRenderer& t = trail();
    walk(t.gameObject(), 60, {0.1f, 0});
    // Points from the last half second of game time: 30 of the 60 frames.
    EXPECT_GE(t.points().size(), 29u);
    // One point more or less is allowed for rounding at the half-second limit.
    EXPECT_LE(t.points().size(), 31u);
    auto ribbon = recording.commandsOf(Kind::Triangles);
    ASSERT_EQ(ribbon.size(), 1u);
    const auto& v = ribbon[0].vertices;
    ASSERT_FALSE(v.empty());
    // Vertices run from the oldest point to the newest, hence the head at the back of the list.
    EXPECT_NEAR(v.back().color.a, 1, 1e-3f);   // the head
    EXPECT_LT(v.front().color.a, 0.1f);         // the tail has nearly faded
    // Width in pixels: 0.2 units at 72 pixels a unit, times the multiplier.
    t.widthMultiplier = 2;
    frame();
    const auto w = recording.commandsOf(Kind::Triangles)[0].vertices;
    // The first two vertices are the ribbon's two edges at one point. The walk was level, so the
    // width is all in y: 28.8 pixels.
    EXPECT_NEAR(std::fabs(w[0].position.y - w[1].position.y), 0.2f * 72 * 2, 0.5f);
}

TEST_F(EffectsTest, TrailStopsWhenDisabledAndClearForgets) {
    TrailRenderer& t = trail();
    walk(t.gameObject(), 5, {0.1f, 0});
    const std::size_t had = t.points().size();
    t.setEnabled(false);
    walk(t.gameObject(), 5, {0.1f, 0});
    // All ten frames together last a sixth of a second, less than the trail's 0.5, so no point is
    // old enough to drop and an equal count means that nothing was recorded.
    EXPECT_EQ(t.points().size(), had);
    EXPECT_TRUE(recording.commandsOf(Kind::Triangles).empty());
    t.setEnabled(true);
    t.Clear();
    EXPECT_TRUE(t.points().empty());
    // The component stays enabled here, so this flag alone has to keep new points out.
    t.emitting = false;
    walk(t.gameObject(), 5, {0.1f, 0});
    EXPECT_TRUE(t.points().empty());
}

TEST_F(EffectsTest, StandingTrailShrinksAwayAndFreezesWhilePaused) {
    TrailRenderer& t = trail();
    walk(t.gameObject(), 10, {0.1f, 0});
    world.clock().setTimeScale(0);
    const std::size_t had = t.points().size();
    // Sixty frames would be twice the trail's time if points aged by frames; they age by game
    // time, which stands still.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(t.points().size(), had);
    world.clock().setTimeScale(1);
    // 40 frames are 0.67 s, enough for the points of the walk to run out. The single one that may
    // be left makes no ribbon.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_LE(t.points().size(), 1u);  // at most where it stands
    EXPECT_TRUE(recording.commandsOf(Kind::Triangles).empty());
}

class ParticleTest : public EffectsTest {
protected:
    // The fields are set while the object is inactive, because activation is what reads
    // playOnAwake. Adding the component to an active object would start it before the caller's
    // choice was in place.
    ParticleEmitter& emitter(bool playOnAwake = false) {
        GameObject& o = world.createObject("Sparks");
        o.setActive(false);
        auto& e = o.addComponent<ParticleEmitter>();
        e.playOnAwake = playOnAwake;
        e.rate = 30;
        e.lifetime = 1;
        o.setActive(true);
        return e;
    }
};

TEST_F(ParticleTest, PlayBurstsThenEmitsAtItsRateUntilStopped) {
    ParticleEmitter& e = emitter();
    e.burst = 5;
    frame();
    EXPECT_TRUE(e.particles().empty());
    e.Play();
    // The burst comes out within Play itself, before a frame has run.
    EXPECT_EQ(e.particles().size(), 5u);
    for (int i = 0; i < 30; ++i) frame();  // half a second: 15 more, the burst still alive
    EXPECT_NEAR(static_cast<int>(e.particles().size()), 20, 1);
    EXPECT_GT(render().stats().particles, 0);
    e.Stop();
    // 61 frames just exceed the lifetime of 1 s, so even a particle from the last frame before
    // Stop has died.
    for (int i = 0; i < 61; ++i) frame();
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticleTest, PausedTimeFreezesAndDeactivationClears) {
    ParticleEmitter& e = emitter(true);  // plays on activation
    EXPECT_TRUE(e.isPlaying());
    for (int i = 0; i < 10; ++i) frame();
    const auto before = e.particles();
    world.clock().setTimeScale(0);
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_EQ(e.particles().size(), before.size());
    EXPECT_EQ(e.particles()[0].position, before[0].position);
    // Unlike Stop, which is followed by a second of frames above, this has to empty the list at
    // once.
    e.gameObject().setActive(false);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticleTest, DurationCapAndFadeAlongTheirLife) {
    ParticleEmitter& e = emitter();
    e.duration = 0.25f;
    e.maxParticles = 4;
    // At 1000 a second one frame asks for about 16 particles, so the cap of 4 is reached straight
    // away.
    e.rate = 1000;
    e.Play();
    frame();
    EXPECT_EQ(e.particles().size(), 4u);
    // 21 frames make 0.35 s, past the duration of 0.25, so the emitter has ended by itself without
    // a call to Stop.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(e.isPlaying());
    ParticleEmitter::Particle p;
    p.life = 2;
    p.age = 1;
    EXPECT_NEAR(e.sizeOf(p), (e.startSize + e.endSize) / 2, 1e-5f);
    EXPECT_NEAR(e.colorOf(p).a, (e.startColor.a + e.endColor.a) / 2, 1e-5f);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // Each run has its own world, so the seed is the one thing that can make the positions agree.
    auto run = [] {
        World w({.seed = 7});
        registerRenderTypes();
        auto& e = w.createObject("Sparks").addComponent<ParticleEmitter>();
        e.spread = 360;
        for (int i = 0; i < 20; ++i) w.step(1.0f / 60);
        std::vector<Vec2> at;
        for (auto& p : e.particles()) at.push_back(p.position);
        return at;
    };
    const auto a = run();
    // Two empty lists would be equal as well, so the run must have emitted something.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}

}  // namespace
}  // namespace tl::test
