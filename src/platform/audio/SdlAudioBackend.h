#pragma once
// The device backend on SDL2_mixer: every voice is a mixer channel playing a chunk made from
// the clip's samples, so music, ambience and effects all cross-fade by channel volume.
// A voice whose clip is still being rendered waits, holding what is asked of it meanwhile
// (gain, pause, stop), and starts from the clip's start in the first advance() after its
// samples arrive: a level's music begins a moment late on a first start rather than the frame
// waiting for the synthesizer. A long clip's samples are put in the device's format off the main
// thread the first time it plays, and its voice waits the same way, a frame or two.
// One per process: the device and the channels are SDL_mixer's globals.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace tl {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default sound device; nullptr and the reason when it cannot, or when another
    /// backend holds it already. With no device it tells the player so, once per process
    /// ("no sound device found; playing without sound"); the sound library's own messages
    /// stay out of the terminal.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId start(const VoiceStart& s) override;
    void setGain(VoiceId v, float gain) override;
    void pause(VoiceId v) override;
    void resume(VoiceId v) override;
    void stop(VoiceId v) override;
    /// Releases the channels that finished and the chunks of clips no longer held anywhere;
    /// starts the waiting voices whose samples arrived.
    void advance(double realSeconds) override;
    bool finished(VoiceId v) const override;

    /// Mixer channels allocated now (they grow when every one is busy).
    int channels() const;

private:
    struct Impl;
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tl
