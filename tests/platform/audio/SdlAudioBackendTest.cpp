// The SDL2_mixer backend on SDL's dummy audio driver: real channels and chunks, no sound card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL_mixer.h>
#include <SDL_timer.h>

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

// A clip whose samples are still being rendered: its voice waits, keeps what is asked of it
// meanwhile, and starts on a channel at the first advance after they arrive.
TEST_F(SdlAudioBackendTest, AVoiceWhoseClipIsStillRenderingStartsOnceItArrivesAsItWasLeft) {
    struct Case {
        const char* name;
        void (*meanwhile)(SdlAudioBackend&, VoiceId);
        bool samples;  // false: the render was given up
        int playing, paused;
    };
    const Case cases[] = {
        {"left alone", [](SdlAudioBackend&, VoiceId) {}, true, 1, 0},
        {"paused", [](SdlAudioBackend& b, VoiceId v) { b.pause(v); }, true, 1, 1},
        {"paused and resumed", [](SdlAudioBackend& b, VoiceId v) { b.pause(v); b.resume(v); }, true, 1, 0},
        {"stopped", [](SdlAudioBackend& b, VoiceId v) { b.stop(v); }, true, 0, 0},
        {"given up", [](SdlAudioBackend&, VoiceId) {}, false, 0, 0},
    };
    // SDL_mixer marks a pause with SDL's tick count, and 0 (the device's first millisecond)
    // reads as no pause at all.
    SDL_Delay(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = std::make_shared<AudioClip>();
        clip->name = "music";
        clip->pending = std::make_shared<PendingSamples>(kAudioRate);
        const VoiceId v = backend->start({clip, true, false, 0.5f, "Music"});
        ASSERT_NE(v, 0u);
        c.meanwhile(*backend, v);
        backend->advance(0.02);
        EXPECT_EQ(Mix_Playing(-1), 0) << "nothing plays before the samples are there";
        EXPECT_EQ(backend->finished(v), c.playing == 0 && c.samples);
        clip->pending->fulfil(c.samples ? std::vector<float>(kAudioRate, 0.0f) : std::vector<float>{});
        backend->advance(0.02);
        EXPECT_EQ(Mix_Playing(-1), c.playing);
        EXPECT_EQ(Mix_Paused(-1), c.paused);
        EXPECT_EQ(backend->finished(v), c.playing == 0);
        backend->stop(v);
    }
}

// A long clip is put in the device's format off the main thread the first time it plays: its
// voice waits for that, as it was left, and a later voice of the same clip starts at once.
TEST_F(SdlAudioBackendTest, ALongClipsFirstVoiceWaitsForItsConversionAsItWasLeft) {
    SDL_Delay(2);  // a pause marked in the device's first millisecond reads as none
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "left alone");
        const auto music = silentClip("music", 30);
        const VoiceId v = backend->start({music, true, false, 0.5f, "Music"});
        ASSERT_NE(v, 0u);
        if (paused) backend->pause(v);
        EXPECT_EQ(Mix_Playing(-1), 0) << "nothing plays before the conversion is done";
        EXPECT_FALSE(backend->finished(v));
        for (int i = 0; i < 5000 && Mix_Playing(-1) == 0; ++i) {
            backend->advance(0.001);
            SDL_Delay(1);
        }
        EXPECT_EQ(Mix_Playing(-1), 1);
        EXPECT_EQ(Mix_Paused(-1), paused ? 1 : 0);
        const VoiceId again = backend->start({music, false, false, 0.5f, "Music"});
        EXPECT_EQ(Mix_Playing(-1), 2) << "the converted clip plays again without waiting";
        backend->stop(v);
        backend->stop(again);
    }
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

// What a player without a sound card sees in the terminal: one line in plain words, however
// often a device is asked for, and none of the sound library's own messages. Each case runs in
// a fresh process, so that the once-per-process message is that case's own.
void openThriceWithoutACard(const char* driver) {
    // An empty ALSA configuration has no "default" device, and ALSA reports that as it does on
    // a machine without a sound card. An unknown driver fails inside SDL instead.
    char dir[] = "/tmp/tl-no-card-XXXXXX";
    if (!mkdtemp(dir)) std::exit(4);
    const std::filesystem::path conf = std::filesystem::path(dir) / "asound.conf";
    std::fclose(std::fopen(conf.c_str(), "w"));
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    int opened = 0;
    for (int i = 0; i < 3; ++i) {
        std::string error;
        opened += SdlAudioBackend::open(error) != nullptr;
    }
    std::filesystem::remove_all(dir);
    std::exit(opened);
}

TEST(SdlAudioBackendNoDevice, SaysSoOnceInPlainWordsAndKeepsTheLibraryQuiet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* driver : {"alsa", "no-such-driver"})
        EXPECT_EXIT(openThriceWithoutACard(driver), ::testing::ExitedWithCode(0),
                    ::testing::StrEq("no sound device found; playing without sound\n"))
            << driver;
}

}  // namespace
}  // namespace tl::test
