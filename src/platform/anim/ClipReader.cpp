/*
 * Turns the JSON form of a clip into an AnimationClip, stopping at the first fault with an error
 * at the offending node. The length is read first because every key and event time is checked
 * against it. Each track's target is resolved before its keys, since the target decides what kind
 * of value a key holds. The clip is returned only once everything has been read, so callers never
 * get a partial one.
 */
#include "platform/anim/ClipReader.h"

namespace tl::animjson {

namespace {

// A value that is no array is treated as an empty list, so a wrong type and a wrong length give
// the same message. This relies on count being above 0.
std::vector<float> numbers(const Node& n, std::size_t count, const char* shape) {
    std::vector<Node> items = n.json().is_array() ? n.items() : std::vector<Node>{};
    if (items.size() != count) n.fail(std::string("expected ") + shape + ", found " + describe(n.json()));
    std::vector<float> out;
    for (const Node& i : items) out.push_back(i.number());
    return out;
}

// The target, not the JSON, picks the form: [1, 0, 0] is read for a Vec3 but refused for a Color.
KeyValue readValue(const Node& n, const TargetInfo& target, const AssetResolver& resolver) {
    switch (target.value) {
        case ValueKind::Bool: return n.boolean();
        case ValueKind::Int: return n.integer();
        case ValueKind::Float: return n.number();
        case ValueKind::Vec2: {
            auto v = numbers(n, 2, "[x, y]");
            return Vec2{v[0], v[1]};
        }
        case ValueKind::Vec3: {
            auto v = numbers(n, 3, "[x, y, z]");
            return Vec3{v[0], v[1], v[2]};
        }
        case ValueKind::Color: {
            auto v = numbers(n, 4, "[r, g, b, a]");
            return Color{v[0], v[1], v[2], v[3]};
        }
        case ValueKind::Asset: {
            const std::string name = n.text();
            const std::string kind = target.assetKind;
            // Without a resolver, an asset key fails just like an unknown name, so no key is
            // stored with a null asset.
            auto asset = resolver ? resolver(kind, name) : nullptr;
            if (!asset) n.fail("no " + kind + " named \"" + name + "\"");
            return AssetKey{kind, name, std::move(asset)};
        }
    }
    n.fail("unsupported value");
}

// Both ends are allowed: with length 0.5, a key at 0.5 passes and 0.6 fails. A clip of length 0
// takes only time 0.
float timeWithin(const Node& n, float length) {
    const float t = n.number();
    if (t < 0 || t > length) n.fail("expected a time from 0 to the clip's length " + std::to_string(length));
    return t;
}

void readTrack(const Node& n, AnimationClip& clip, const AssetResolver& resolver) {
    n.object({"path", "component", "field", "step", "keys"});
    TrackTarget target;
    if (auto p = n.optional("path")) {
        // An empty path passes this check; BoundTrack later takes it as the animator's own object.
        if (!p->json().is_string()) p->fail("expected a string, found " + describe(p->json()));
        target.path = p->json().get<std::string>();
    }
    if (auto c = n.optional("component")) target.component = c->text();
    target.field = n["field"].text();
    std::string error;
    const auto info = resolveTarget(target, error);
    if (!info) n.fail(error);

    Track& track = clip.addTrack(target, n.optional("step") ? n["step"].boolean() : false);
    const std::vector<Node> keys = n["keys"].items();
    // BoundTrack::hold() reads the first key without looking, so a track must have one.
    if (keys.empty()) n["keys"].fail("expected at least one key");
    float last = 0;
    for (const Node& k : keys) {
        const std::vector<Node> pair = k.json().is_array() ? k.items() : std::vector<Node>{};
        if (pair.size() != 2) k.fail("expected a key [time, value], found " + describe(k.json()));
        const float t = timeWithin(pair[0], clip.length);
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the third key.
        if (t < last) pair[0].fail("keys must be in time order");
        last = t;
        track.key(t, readValue(pair[1], *info, resolver));
    }
}

Arg readArg(const Node& n) {
    const Json& v = n.json();
    if (v.is_boolean()) return v.get<bool>();
    // Must come before is_number(), which is also true for integers: 2 becomes an int argument,
    // 2.5 a float.
    if (v.is_number_integer()) return n.integer();
    if (v.is_number()) return n.number();
    if (v.is_string()) return v.get<std::string>();
    n.fail("expected an int, a number, a bool or a string, found " + describe(v));
}

void readEvent(const Node& n, AnimationClip& clip) {
    n.object({"time", "op", "arg"});
    const float t = timeWithin(n["time"], clip.length);
    clip.addEvent(t, n["op"].text(), n.optional("arg") ? readArg(n["arg"]) : Arg{});
}

}  // namespace

std::shared_ptr<AnimationClip> readClip(const Node& n, std::string name, const AssetResolver& resolver) {
    n.object({"length", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = n["length"].number();
    // Length 0 is valid; AnimState::loops() never wraps such a clip, whatever its loop flag.
    if (clip->length < 0) n["length"].fail("expected a length of 0 or more seconds");
    if (auto loop = n.optional("loop")) clip->loop = loop->boolean();
    if (auto tracks = n.optional("tracks"))
        for (const Node& t : tracks->items()) readTrack(t, *clip, resolver);
    if (auto events = n.optional("events"))
        for (const Node& e : events->items()) readEvent(e, *clip);
    return clip;
}

}  // namespace tl::animjson
