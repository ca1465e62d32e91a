#pragma once
// The engine's audio: keeps every voice of every AudioSource, drives the backend and follows
// the mixer. One per world (World::system<AudioSystem>()); sources reach it on their own.
//
// Each frame, in input(): the backend and every unpaused voice advance by the real frame time
// (sound ignores the time scale) and voices that ended are dropped. In render(): every voice's
// gain is brought up to date with its source's volume and the mixer, so volume and mixer changes
// are heard in the frame they are made (AudioSource::setVolume applies its own at once).
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace tl {

class AudioSource;
class HeadlessAudioBackend;

class AudioSystem final : public System {
public:
    /// A headless world records; otherwise sound goes to the device, or is recorded when no
    /// device can be opened (the device backend says so once).
    explicit AudioSystem(World& w);
    ~AudioSystem() override;

    AudioMixer& mixer() { return *mixer_; }
    AudioBackend& backend() { return *backend_; }
    /// The recording backend, or nullptr when sound goes to a device.
    HeadlessAudioBackend* recorder() { return recorder_; }
    /// Replaces the backend; every voice stops first.
    void setBackend(std::unique_ptr<AudioBackend> b);

    /// The linear gain a source's voice plays at: volume x scale x its group and the group's parents.
    float gainOf(const AudioSource& s, float scale = 1) const;

    void input(World& w) override;
    void render(World& w) override;

    // Voice bookkeeping for AudioSource.
    /// Starts a voice for the source; 0 when the backend cannot.
    VoiceId start(AudioSource& s, std::shared_ptr<const AudioClip> clip, bool loop, float scale, bool oneShot);
    void stop(VoiceId v);
    void stopAll(const AudioSource& s);
    /// Pauses every voice of the source, or resumes every paused one.
    void setPaused(const AudioSource& s, bool paused);
    /// The voice exists: it plays or is paused.
    bool sounding(VoiceId v) const { return find(v) != nullptr; }
    bool paused(VoiceId v) const;
    /// Seconds into the voice's clip.
    double position(VoiceId v) const;
    /// Brings the gains of the source's voices up to date.
    void syncGains(const AudioSource& s);

private:
    struct Voice {
        VoiceId id = 0;
        const AudioSource* owner = nullptr;  // for cheap look-ups; source says if it still lives
        Ref<AudioSource> source;
        double length = 0;
        double position = 0;
        float scale = 1;
        float gain = 0;  // as last sent to the backend
        bool loop = false;
        bool paused = false;
    };
    const Voice* find(VoiceId v) const;
    void sync(Voice& v, float sourceGain);
    void stopEverything();

    AudioMixer* mixer_;
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudioBackend* recorder_ = nullptr;
    std::vector<Voice> voices_;
};

}  // namespace tl
