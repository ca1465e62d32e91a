/*
 * Simulates playback with a list of voices and a log of events. Calls that change a voice look it
 * up by id, update it and then record the result, so an event carries the new gain; unknown ids
 * are ignored. Voices leave through remove(), whether stopped by a caller or run out in advance(),
 * and finished() simply means the id is no longer listed.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tl {

std::string toString(const AudioEvent& e) {
    // Indexed by the enum's value, so the order must match AudioEventKind.
    static const char* const kinds[] = {"start", "gain", "pause", "resume", "stop", "end"};
    char gain[32];
    std::snprintf(gain, sizeof gain, " gain=%.2f", static_cast<double>(e.gain));
    std::string s = std::string(kinds[static_cast<int>(e.kind)]) + " " + e.source + " " + e.clip;
    if (e.kind == AudioEventKind::Start || e.kind == AudioEventKind::Gain) s += gain;
    if (e.kind == AudioEventKind::Start && e.loop) s += " loop";
    if (e.kind == AudioEventKind::Start && e.oneShot) s += " once";
    return s;
}

HeadlessVoice* HeadlessAudioBackend::find(VoiceId v) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [v](const HeadlessVoice& h) { return h.id == v; });
    return it == voices_.end() ? nullptr : &*it;
}

std::optional<HeadlessVoice> HeadlessAudioBackend::voice(VoiceId v) const {
    for (const HeadlessVoice& h : voices_)
        if (h.id == v) return h;
    return std::nullopt;
}

void HeadlessAudioBackend::record(AudioEventKind k, const HeadlessVoice& v) {
    events_.push_back({k, v.id, v.source, v.clip, v.gain, v.loop, v.oneShot});
}

VoiceId HeadlessAudioBackend::start(const VoiceStart& s) {
    HeadlessVoice v;
    // Ids count up from 1, which leaves 0 free to mean that no voice started.
    v.id = next_++;
    v.source = s.source;
    v.clip = s.clip ? s.clip->name : "";
    v.gain = s.gain;
    v.loop = s.loop;
    v.oneShot = s.oneShot;
    v.length = s.clip ? s.clip->length() : 0;
    voices_.push_back(v);
    record(AudioEventKind::Start, v);
    return v.id;
}

void HeadlessAudioBackend::setGain(VoiceId id, float gain) {
    // Setting the gain a voice already has leaves no event.
    if (HeadlessVoice* v = find(id); v && v->gain != gain) {
        v->gain = gain;
        record(AudioEventKind::Gain, *v);
    }
}

void HeadlessAudioBackend::pause(VoiceId id) {
    if (HeadlessVoice* v = find(id); v && !v->paused) {
        v->paused = true;
        record(AudioEventKind::Pause, *v);
    }
}

void HeadlessAudioBackend::resume(VoiceId id) {
    if (HeadlessVoice* v = find(id); v && v->paused) {
        v->paused = false;
        record(AudioEventKind::Resume, *v);
    }
}

void HeadlessAudioBackend::remove(VoiceId id, AudioEventKind why) {
    if (HeadlessVoice* v = find(id)) {
        // Recorded before the erase, because v points into voices_ and the erase would invalidate
        // it.
        record(why, *v);
        // The pointer difference is the voice's index; erasing in place keeps the rest oldest
        // first.
        voices_.erase(voices_.begin() + (v - voices_.data()));
    }
}

void HeadlessAudioBackend::stop(VoiceId id) { remove(id, AudioEventKind::Stop); }

void HeadlessAudioBackend::advance(double realSeconds) {
    // Ended ids are gathered first, since removing voices inside the loop would upset its
    // iteration.
    std::vector<VoiceId> ended;
    for (HeadlessVoice& v : voices_) {
        if (v.paused) continue;
        v.position += realSeconds;
        if (v.position < v.length) continue;
        // A 2 s loop at 2.5 s goes on from 0.5. A looping voice of zero length can't wrap, so it
        // ends like one that plays once.
        if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
        else ended.push_back(v.id);
    }
    for (VoiceId id : ended) remove(id, AudioEventKind::End);
}

bool HeadlessAudioBackend::finished(VoiceId v) const {
    // Asked for every voice each frame: a look, not a copy of the voice.
    return std::none_of(voices_.begin(), voices_.end(), [v](const HeadlessVoice& h) { return h.id == v; });
}

}  // namespace tl
