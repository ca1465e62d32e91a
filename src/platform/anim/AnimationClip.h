#pragma once
// Animation clips: keyed property tracks over an object tree and events that call operations by
// name. A clip is an immutable shared asset once built; the Animator plays it.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/anim/TrackTarget.h"
#include "platform/core/Math.h"

namespace tl {

/// An asset key value: the asset, its kind and the name it was resolved from (for messages).
struct AssetKey {
    std::string kind;
    std::string name;
    std::shared_ptr<const void> asset;
    /// A key holding a typed asset; its kind comes from AssetKind<T>.
    template <class T>
    static AssetKey of(std::shared_ptr<const T> a, std::string name) {
        return {AssetKind<T>::name, std::move(name), std::move(a)};
    }
};

/// A key's value; every key of a track holds the kind its target takes.
using KeyValue = std::variant<bool, int, float, Vec2, Vec3, Color, AssetKey>;
ValueKind valueKindOf(const KeyValue& v);

struct Key {
    float time = 0;
    KeyValue value;
};

/// The keys of one property. Floats, vectors and colours interpolate unless `step` is set;
/// bools, ints and assets always step.
struct Track {
    TrackTarget target;
    std::vector<Key> keys;  // in time order
    bool step = false;

    /// Adds a key in time order, after any key of the same time.
    Track& key(float time, KeyValue value);
    /// What holds at clip time t: the key in force, and the next key with the blend factor when
    /// the value moves towards it (to is null when it holds). Needs a key.
    struct Sample {
        const KeyValue* from;
        const KeyValue* to;
        float u;
    };
    Sample at(float t) const;
    /// The same, starting from a cursor kept by the caller between calls (the index of the key
    /// after the one in force): a clip played forward finds its key without a search.
    Sample at(float t, std::size_t& cursor) const;
    /// The value at clip time t; the first key holds before it, the last after it. Needs a key.
    KeyValue sample(float t) const;
};

/// a moved towards b by u (0 to 1); bools, ints and assets do not blend and give a.
KeyValue blend(const KeyValue& a, const KeyValue& b, float u);

/// Calls operation `op` (with `arg`, if any) on the animator's object when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string op;
    Arg arg;
};

/// A clip: built by the loader or in code, then shared read-only by every animator playing it.
class AnimationClip {
public:
    std::string name;
    float length = 0;   // seconds; a loop of length 0 holds its first pose
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<AnimationEvent> events;  // in time order

    /// Adds a track; fill it with Track::key.
    Track& addTrack(TrackTarget target, bool step = false);
    /// Adds an event in time order, after any event of the same time.
    AnimationClip& addEvent(float time, std::string op, Arg arg = {});
};

template <>
struct AssetKind<AnimationClip> {
    static constexpr const char* name = "animation";
};

}  // namespace tl
