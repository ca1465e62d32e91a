/*
 * Holds a source's settings and forwards playback to the world's AudioSystem, keeping only main_,
 * the voice of its own clip. One-shot voices are not remembered here; stop and pause reach them by
 * passing the source itself to the system. Playing creates the system if need be, while the other
 * calls do nothing when it does not exist. Enabling and disabling the component drive play and
 * stop.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

// The system lives as long as the world, so a source may keep it once found.
AudioSystem& AudioSource::system() const {
    if (!system_) system_ = &world().system<AudioSystem>();
    return *system_;
}

// Stopping, pausing and asking never create the system: without one nothing plays.
AudioSystem* AudioSource::existing() const {
    if (!system_) system_ = world().findSystem<AudioSystem>();
    return system_;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> c) {
    // Setting the clip it already has leaves playback running.
    if (c == clip_) return;
    clip_ = std::move(c);
    if (AudioSystem* sys = existing()) sys->stop(main_);
    main_ = 0;
}

void AudioSource::setVolume(float v) {
    // NaN needs its own test because std::clamp would let it through.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* sys = existing()) sys->syncGains(*this);
}

void AudioSource::setOutput(std::string group) {
    output_ = std::move(group);
    if (AudioSystem* sys = existing()) sys->syncGains(*this);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        logWarning("audio source " + gameObject().path() + ": cannot play while disabled or inactive");
        return;
    }
    AudioSystem& sys = system();
    // The old voice is stopped before its id is overwritten, as main_ is the only record of it
    // here.
    if (main_) sys.stop(main_);
    // Without a clip main_ becomes 0, so the source counts as having no voice.
    main_ = clip_ ? sys.start(*this, clip_, loop_, 1, false) : 0;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c) {
        logWarning("audio source " + gameObject().path() + ": playOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        logWarning("audio source " + gameObject().path() + ": cannot play while disabled or inactive");
        return;
    }
    // The argument order matters: a negative scale becomes 0, and so does NaN, because std::max
    // returns its first argument when the comparison is false. The returned voice is dropped, so
    // isPlaying and time ignore one-shots.
    system().start(*this, std::move(c), false, std::max(0.0f, volumeScale), true);
}

void AudioSource::stop() {
    if (AudioSystem* sys = existing()) sys->stopAll(*this);
    main_ = 0;
}

void AudioSource::pause() {
    if (AudioSystem* sys = existing()) sys->setPaused(*this, true);
}

void AudioSource::unPause() {
    if (AudioSystem* sys = existing()) sys->setPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* sys = existing();
    // A paused voice still counts as sounding, hence the second test.
    return sys && sys->sounding(main_) && !sys->paused(main_);
}

double AudioSource::time() const {
    const AudioSystem* sys = existing();
    return sys ? sys->position(main_) : 0;
}

void AudioSource::onEnable() {
    // play checks isActiveAndEnabled itself, so this relies on the component already counting as
    // enabled when the hook runs.
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);
    t.field("volume", &AudioSource::volume_);
    t.field("loop", &AudioSource::loop_);
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.field("output", &AudioSource::output_);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
    t.op("Pause", &AudioSource::pause);
    t.op("UnPause", &AudioSource::unPause);
}

}  // namespace tl
