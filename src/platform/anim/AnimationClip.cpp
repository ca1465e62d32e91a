/*
 * Keeps a clip's keys and events sorted by time and works out what a track holds at a given
 * moment. Track::at finds the keys around t and a blend factor, as pointers into the track; sample
 * turns them into a value through blend. The lookups are binary searches, so keys put straight
 * into the vector must already be in time order.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace tl {

namespace {

float lerp(float a, float b, float u) { return a + (b - a) * u; }

bool blends(const KeyValue& v) {
    return std::holds_alternative<float>(v) || std::holds_alternative<Vec2>(v) || std::holds_alternative<Vec3>(v) ||
           std::holds_alternative<Color>(v);
}

}  // namespace

KeyValue blend(const KeyValue& a, const KeyValue& b, float u) {
    if (a.index() != b.index()) return a;  // keys of mixed kinds: hold rather than guess
    // Both hold the same alternative from here on, so std::get on b cannot throw.
    if (auto* x = std::get_if<float>(&a)) return lerp(*x, std::get<float>(b), u);
    if (auto* x = std::get_if<Vec2>(&a)) {
        const Vec2 y = std::get<Vec2>(b);
        return Vec2{lerp(x->x, y.x, u), lerp(x->y, y.y, u)};
    }
    if (auto* x = std::get_if<Vec3>(&a)) {
        const Vec3 y = std::get<Vec3>(b);
        return Vec3{lerp(x->x, y.x, u), lerp(x->y, y.y, u), lerp(x->z, y.z, u)};
    }
    if (auto* x = std::get_if<Color>(&a)) {
        const Color y = std::get<Color>(b);
        return Color{lerp(x->r, y.r, u), lerp(x->g, y.g, u), lerp(x->b, y.b, u), lerp(x->a, y.a, u)};
    }
    return a;
}

// A change to the order of KeyValue's alternatives needs the same change in ValueKind, or the cast
// gives the wrong kind.
ValueKind valueKindOf(const KeyValue& v) {
    // The variant's alternatives are listed in ValueKind order.
    return static_cast<ValueKind>(v.index());
}

// With two keys at 0.2, the one added last is in force from 0.2 on.
Track& Track::key(float time, KeyValue value) {
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, Key{time, std::move(value)});
    return *this;
}

Track::Sample Track::at(float t) const {
    std::size_t cursor = 0;
    return at(t, cursor);
}

Track::Sample Track::at(float t, std::size_t& cursor) const {
    // The key after the one in force: the first later than t, as upper_bound finds it.
    const std::size_t n = keys.size();
    std::size_t next = std::min(cursor, n);
    // The cursor still fits when t is at or after the key before it and earlier than the key at
    // it. Passing a key or jumping back in a loop fails this and leads to a search.
    const bool holds = (next == n || t < keys[next].time) && (next == 0 || !(t < keys[next - 1].time));
    if (!holds)
        next = static_cast<std::size_t>(
            std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; }) -
            keys.begin());
    cursor = next;
    if (next == 0) return {&keys.front().value, nullptr, 0};
    const Key& prev = keys[next - 1];
    if (next == n || step || !blends(prev.value)) return {&prev.value, nullptr, 0};
    const Key& after = keys[next];
    const float span = after.time - prev.time;
    // With keys at 0, 0.2 and 0.4 and t = 0.25, next is 2, prev is the key at 0.2 and u is 0.05 /
    // 0.2 = 0.25.
    return {&prev.value, &after.value, span > 0 ? (t - prev.time) / span : 1.0f};
}

KeyValue Track::sample(float t) const {
    const Sample s = at(t);
    return s.to ? blend(*s.from, *s.to, s.u) : *s.from;
}

// The returned reference points into the tracks vector and may dangle after the next addTrack, so
// fill one track before adding another.
Track& AnimationClip::addTrack(TrackTarget target, bool step) {
    tracks.push_back(Track{std::move(target), {}, step});
    return tracks.back();
}

AnimationClip& AnimationClip::addEvent(float time, std::string op, Arg arg) {
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(op), std::move(arg)});
    return *this;
}

}  // namespace tl
