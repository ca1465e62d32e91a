// The SDL2_mixer backend on SDL's dummy audio driver: real channels and chunks, no sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "platform/audio/SdlAudioBackend.h"

namespace tl::test {
namespace {

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = SdlAudioBackend::open(error);
        if (!backend) GTEST_SKIP() << "no SDL audio: " << error;
    }
    std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, VoicesPlayPauseResumeAndStopOnChannels) {
    VoiceId v = backend->start({silentClip("music", 30), true, false, 0.5f, "Music"});
    ASSERT_NE(v, 0u);
    EXPECT_FALSE(backend->finished(v));
    backend->setGain(v, 0.25f);
    backend->pause(v);
    backend->advance(0.1);
    EXPECT_FALSE(backend->finished(v)) << "a paused voice still holds its channel";
    backend->resume(v);
    backend->stop(v);
    EXPECT_TRUE(backend->finished(v));
    EXPECT_EQ(backend->start({silentClip("empty", 0), false, false, 1, "Empty"}), 0u);
}

TEST_F(SdlAudioBackendTest, ChannelsGrowWhenAllAreBusyAndTheDeviceIsHeldOnce) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) {
        // Each one-shot's clip lives only in the backend while it plays.
        voices.push_back(backend->start({silentClip("shot", 5), false, true, 1, "Crowd"}));
        ASSERT_NE(voices.back(), 0u) << i;
    }
    backend->advance(0.02);
    EXPECT_GE(backend->channels(), 40);
    for (VoiceId v : voices) EXPECT_FALSE(backend->finished(v));
    std::string error;
    EXPECT_EQ(SdlAudioBackend::open(error), nullptr);
    EXPECT_EQ(error, "the sound device is held by another audio backend");
}

TEST_F(SdlAudioBackendTest, AWindowedWorldPlaysThroughTheDevice) {
    backend.reset();  // the world opens its own
    World world(WorldOptions{1, false});
    registerAudioTypes();
    AudioSystem& audio = world.system<AudioSystem>();
    ASSERT_EQ(audio.recorder(), nullptr);
    AudioSource& s = world.createObject("Music").addComponent<AudioSource>();
    s.setClip(silentClip("music", 30));
    s.play();
    world.step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    s.pause();
    world.step(kFrame);
    s.unPause();
    s.setVolume(0.3f);
    world.step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 2 * kFrame, 1e-6);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace tl::test
