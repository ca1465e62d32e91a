#pragma once
// What plays the sound: a device (SDL2_mixer) or the headless recorder tests inspect. The audio
// system drives it; a voice is one playing clip (a source's own clip or one of its one-shots).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace tl {

/// A started voice; 0 is no voice. Ids are never reused.
using VoiceId = std::uint32_t;

/// How a voice starts.
struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool oneShot = false;
    /// Linear gain: source volume x one-shot scale x mixer groups.
    float gain = 1;
    /// The source's object path, for the record.
    std::string source;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts a voice at the clip's start; returns 0 (after logging why) when it cannot.
    virtual VoiceId start(const VoiceStart& s) = 0;
    virtual void setGain(VoiceId v, float gain) = 0;
    /// Pause keeps the place; resume continues from it.
    virtual void pause(VoiceId v) = 0;
    virtual void resume(VoiceId v) = 0;
    virtual void stop(VoiceId v) = 0;
    /// Once per frame with the real (unscaled) seconds that passed: sound runs in real time.
    virtual void advance(double realSeconds) = 0;
    /// The voice played to its end (a looping voice never does) or was stopped.
    virtual bool finished(VoiceId v) const = 0;
};

}  // namespace tl
