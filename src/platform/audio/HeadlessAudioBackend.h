#pragma once
// The backend without a device: it plays nothing but keeps the place of every voice in real
// time and records what each source did, so tests can ask "which clip started on which source,
// at what gain" and "what is sounding now".
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace tl {

enum class AudioEventKind { Start, Gain, Pause, Resume, Stop, End };

/// One thing a voice did.
struct AudioEvent {
    AudioEventKind kind;
    VoiceId voice = 0;
    std::string source;  // object path of the source
    std::string clip;    // clip name
    float gain = 1;      // the gain after the event
    bool loop = false;
    bool oneShot = false;
};

/// A voice that is sounding or paused.
struct HeadlessVoice {
    VoiceId id = 0;
    std::string source, clip;
    float gain = 1;
    bool loop = false, oneShot = false, paused = false;
    /// Seconds into the clip.
    double position = 0;
    double length = 0;
};

/// Readable form of an event for test expectations: "start Player/Feet steps gain=0.50 loop".
std::string toString(const AudioEvent& e);

class HeadlessAudioBackend final : public AudioBackend {
public:
    VoiceId start(const VoiceStart& s) override;
    void setGain(VoiceId v, float gain) override;
    void pause(VoiceId v) override;
    void resume(VoiceId v) override;
    void stop(VoiceId v) override;
    void advance(double realSeconds) override;
    bool finished(VoiceId v) const override;

    /// Everything since the start or the last clearEvents(), in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    /// The voices sounding or paused now, oldest first.
    const std::vector<HeadlessVoice>& voices() const { return voices_; }
    std::optional<HeadlessVoice> voice(VoiceId v) const;

private:
    HeadlessVoice* find(VoiceId v);
    void record(AudioEventKind k, const HeadlessVoice& v);
    void remove(VoiceId v, AudioEventKind why);

    std::vector<HeadlessVoice> voices_;
    std::vector<AudioEvent> events_;
    VoiceId next_ = 1;
};

}  // namespace tl
