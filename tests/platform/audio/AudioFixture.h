#pragma once
// A headless world with the audio module, a few silent clips of known length, and the
// recorder's events as readable lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl::test {

using Lines = std::vector<std::string>;
inline constexpr float kFrame = 1.0f / 60.0f;

inline std::shared_ptr<const AudioClip> silentClip(std::string name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples.assign(static_cast<std::size_t>(seconds * kAudioRate), 0.0f);
    return c;
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioTypes();
        previousSink_ = setLogSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) logged.emplace_back(m);
        });
    }
    void TearDown() override { setLogSink(previousSink_); }

    /// A source on a new object of that name, holding clip.
    AudioSource& source(const std::string& name, std::shared_ptr<const AudioClip> clip = nullptr,
                        GameObject* parent = nullptr) {
        AudioSource& s = world.createObject(name, parent).addComponent<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }
    /// What the recorder heard since the last call, as lines.
    Lines events() {
        Lines out;
        for (const AudioEvent& e : recorder().events()) out.push_back(toString(e));
        recorder().clearEvents();
        return out;
    }
    HeadlessAudioBackend& recorder() { return *audio.recorder(); }
    /// Steps frames of kFrame real seconds.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }

    World world;
    AudioSystem& audio = world.system<AudioSystem>();
    AudioMixer& mixer = audio.mixer();
    std::vector<std::string> logged;
    std::shared_ptr<const AudioClip> music = silentClip("music", 10);
    std::shared_ptr<const AudioClip> blip = silentClip("blip", 0.5);

private:
    LogSink previousSink_;
};

}  // namespace tl::test
