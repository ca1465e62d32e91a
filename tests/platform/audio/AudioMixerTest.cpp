// The mixer: decibel parameters reach the gain of every source in their group.
#include <cmath>
#include <limits>

#include "AudioFixture.h"
#include "platform/audio/Decibels.h"

namespace tl::test {
namespace {

using AudioMixerTest = AudioFixture;
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(AudioMixerTest, GroupDecibelsReachTheOutputGain) {
    struct Case {
        float dB, gain;
    };
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-79.9f, 1.0116e-4f},
                          {-80, 0}, {-100, 0}, {-kInf, 0}};
    AudioSource& m = source("Music", music);
    m.setOutput("Music");
    m.setVolume(0.5f);
    m.play();
    AudioSource& fx = source("Sfx", music);
    fx.setOutput("SFX");
    fx.play();
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.setFloat("Music", c.dB));
        EXPECT_EQ(mixer.getFloat("Music"), c.dB);
        run(1);
        EXPECT_NEAR(recorder().voices().at(0).gain, 0.5f * c.gain, 1e-4f * c.gain + 1e-7f) << c.dB << " dB";
        EXPECT_EQ(recorder().voices().at(1).gain, 1.0f) << "SFX is its own group";
    }
}

TEST_F(AudioMixerTest, ParentGroupsMultiplyAndNewVoicesStartAtTheMixedGain) {
    ASSERT_TRUE(mixer.expose("Master", "Master"));
    ASSERT_TRUE(mixer.addGroup("Steps", "SFX"));
    mixer.setFloat("Master", -6.0206f);
    mixer.setFloat("SFX", -6.0206f);
    AudioSource& s = source("Feet", blip);
    s.setOutput("Steps");
    s.play();
    EXPECT_NEAR(recorder().voices().at(0).gain, 0.25f, 1e-4f);
}

TEST_F(AudioMixerTest, SliderVolumesConvertTo20Log10Decibels) {
    struct Case {
        float volume, dB;
    };
    const Case cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0.01f, -40}, {0.0001f, -80}};
    for (const Case& c : cases) EXPECT_NEAR(volumeToDecibels(c.volume), c.dB, 1e-3f) << c.volume;
    EXPECT_EQ(volumeToDecibels(0), -kInf);
    EXPECT_EQ(decibelsToGain(volumeToDecibels(0)), 0.0f);
}

TEST_F(AudioMixerTest, UnknownNamesAndNaNAreErrorsThatChangeNothing) {
    mixer.setFloat("SFX", -10);
    EXPECT_FALSE(mixer.setFloat("Voices", -10));
    EXPECT_FALSE(mixer.getFloat("Voices").has_value());
    EXPECT_FALSE(mixer.setFloat("SFX", std::nanf("")));
    EXPECT_EQ(mixer.getFloat("SFX"), -10.0f);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("\"Voices\"; expected one of Music, SFX"), std::string::npos) << logged[0];
    EXPECT_NE(logged[2].find("NaN"), std::string::npos) << logged[2];
    EXPECT_FALSE(mixer.addGroup("Music"));
    EXPECT_FALSE(mixer.addGroup("Bells", "Nowhere"));
    EXPECT_FALSE(mixer.expose("Bells", "Nowhere"));
}

TEST_F(AudioMixerTest, UnknownOutputGroupPlaysThroughMasterAndIsReportedOnce) {
    mixer.expose("Master", "Master");
    mixer.setFloat("Master", -6.0206f);
    AudioSource& s = source("Torch", blip);
    s.setOutput("Sfx");
    s.play();
    run(3);
    EXPECT_NEAR(recorder().voices().at(0).gain, 0.5f, 1e-4f);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Torch: no mixer group \"Sfx\""), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace tl::test
