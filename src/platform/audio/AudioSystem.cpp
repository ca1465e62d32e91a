/*
 * Keeps a table of voices in step with the backend that plays or records them. start() adds an
 * entry only after the backend has issued a nonzero id, and each stop path tells the backend as it
 * drops the entry. Between those, input() ages the entries and weeds out ended ones, while
 * render() sends on only the gains that changed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

AudioSystem::AudioSystem(World& w) : mixer_(&w.system<AudioMixer>()) {
    if (!w.headless()) {
        std::string error;
        if (auto device = SdlAudioBackend::open(error)) {
            backend_ = std::move(device);
            return;
        }
        // The backend has told the player; the game plays on, recording what it would play.
    }
    auto headless = std::make_unique<HeadlessAudioBackend>();
    // recorder_ is a plain pointer into the object backend_ owns, so it must be taken before the
    // move empties the local.
    recorder_ = headless.get();
    backend_ = std::move(headless);
}

AudioSystem::~AudioSystem() { stopEverything(); }

void AudioSystem::stopEverything() {
    for (const Voice& v : voices_) backend_->stop(v.id);
    voices_.clear();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> b) {
    // Voice ids belong to the backend that issued them, so they are stopped while that backend
    // still exists.
    stopEverything();
    backend_ = std::move(b);
    recorder_ = dynamic_cast<HeadlessAudioBackend*>(backend_.get());
}

// Volume 0.5, scale 0.5 and a group gain of 0.8 give 0.2. Only the volume is clamped to 0..1;
// scale and group pass through as they are.
float AudioSystem::gainOf(const AudioSource& s, float scale) const {
    float group = 1;
    if (auto g = mixer_->gain(s.output_)) {
        group = *g;
    } else {
        // Remembering the reported name keeps a bad output from logging again on each gain update;
        // a different bad name is logged anew.
        if (s.badOutput_ != s.output_) {
            s.badOutput_ = s.output_;
            logError("audio source " + s.gameObject().path() + ": no mixer group \"" + s.output_ +
                     "\"; it plays through Master");
        }
        group = *mixer_->gain("Master");
    }
    // clamp would let NaN through, since its comparisons with NaN are false, so NaN becomes
    // silence first.
    const float volume = std::clamp(std::isnan(s.volume_) ? 0.0f : s.volume_, 0.0f, 1.0f);
    return volume * scale * group;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId v) const {
    if (v == 0) return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(), [v](const Voice& x) { return x.id == v; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceId AudioSystem::start(AudioSource& s, std::shared_ptr<const AudioClip> clip, bool loop, float scale,
                           bool oneShot) {
    VoiceStart how{clip, loop, oneShot, gainOf(s, scale), s.gameObject().path()};
    const VoiceId id = backend_->start(how);
    // Keeping the gain just sent means the first sync() stays quiet unless something changed.
    if (id != 0) voices_.push_back({id, &s, Ref<AudioSource>(&s), clip->length(), 0, scale, how.gain, loop, false});
    return id;
}

void AudioSystem::stop(VoiceId v) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [v](const Voice& x) { return x.id == v; });
    if (it == voices_.end()) return;
    backend_->stop(v);
    voices_.erase(it);
}

void AudioSystem::stopAll(const AudioSource& s) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &s) return false;
        backend_->stop(v.id);
        return true;
    });
}

void AudioSystem::setPaused(const AudioSource& s, bool paused) {
    for (Voice& v : voices_) {
        if (v.owner != &s || v.paused == paused) continue;
        v.paused = paused;
        if (paused) backend_->pause(v.id);
        else backend_->resume(v.id);
    }
}

bool AudioSystem::paused(VoiceId v) const {
    const Voice* x = find(v);
    return x && x->paused;
}

double AudioSystem::position(VoiceId v) const {
    const Voice* x = find(v);
    // A voice that doesn't loop can run past its end before it is dropped: 2.01 s into a 2 s clip
    // reads as 2.
    return x ? std::min(x->position, x->length) : 0;
}

void AudioSystem::sync(Voice& v, float sourceGain) {
    const float g = sourceGain * v.scale;
    if (std::fabs(g - v.gain) <= 1e-6f) return;
    v.gain = g;
    backend_->setGain(v.id, g);
}

void AudioSystem::syncGains(const AudioSource& s) {
    const float g = gainOf(s);
    for (Voice& v : voices_)
        if (v.owner == &s) sync(v, g);
}

void AudioSystem::input(World& w) {
    const double dt = w.clock().unscaledDeltaTime();
    // The backend moves first, so finished() below answers for this frame.
    backend_->advance(dt);
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.position += dt;
        // With a 2 s loop, 2.15 wraps to 0.15. The length test avoids fmod by zero, which gives
        // NaN.
        if (v.loop && v.length > 0 && v.position >= v.length) v.position = std::fmod(v.position, v.length);
    }
    // A voice whose source vanished without stopping it would play on unheard of: stop it.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source && !backend_->finished(v.id)) return false;
        backend_->stop(v.id);
        return true;
    });
}

void AudioSystem::render(World&) {
    const AudioSource* last = nullptr;  // a source's voices mostly follow each other
    float g = 0;
    for (Voice& v : voices_) {
        if (!v.source) continue;
        // The gain is worked out again only when the owner changes; sync() then applies each
        // voice's own scale.
        if (v.owner != last) g = gainOf(*v.source);
        last = v.owner;
        sync(v, g);
    }
}

}  // namespace tl
