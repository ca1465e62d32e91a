#include "platform/anim/BoundTrack.h"

#include <cstring>
#include <string_view>

namespace tl {

namespace {

GameObject* findPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

bool isA(const TypeInfo* type, const TypeInfo* wanted) {
    for (; type; type = type->baseInfo())
        if (type == wanted) return true;
    return false;
}

Component* findComponent(GameObject& o, const TypeInfo* wanted) {
    for (Component* c : o.getComponents<Component>())
        if (isA(c->type(), wanted)) return c;
    return nullptr;
}

float* channelOf(void* whole, FieldKind kind, int i) {
    static constexpr float Vec2::*vec2[] = {&Vec2::x, &Vec2::y};
    static constexpr float Vec3::*vec3[] = {&Vec3::x, &Vec3::y, &Vec3::z};
    static constexpr float Color::*color[] = {&Color::r, &Color::g, &Color::b, &Color::a};
    switch (kind) {
        case FieldKind::Vec2: return &(static_cast<Vec2*>(whole)->*vec2[i]);
        case FieldKind::Vec3: return &(static_cast<Vec3*>(whole)->*vec3[i]);
        case FieldKind::Color: return &(static_cast<Color*>(whole)->*color[i]);
        default: return nullptr;
    }
}

void* transformPart(Transform& t, TransformPart part) {
    switch (part) {
        case TransformPart::Position: return &t.position;
        case TransformPart::Rotation: return &t.rotation;
        case TransformPart::Scale: return &t.scale;
    }
    return nullptr;
}

/// Why the keys do not fit the target, or empty when they all do.
std::string misfit(const Track& track, const TargetInfo& info) {
    if (track.keys.empty()) return "the track has no keys";
    for (const Key& k : track.keys) {
        const ValueKind kind = valueKindOf(k.value);
        if (kind != info.value)
            return std::string("keys must be ") + valueKindName(info.value) + ", not " + valueKindName(kind);
        if (kind == ValueKind::Asset && std::get<AssetKey>(k.value).kind != info.assetKind)
            return std::string("keys must be ") + info.assetKind + " assets, not " + std::get<AssetKey>(k.value).kind;
    }
    return {};
}

}  // namespace

std::optional<BoundTrack> BoundTrack::bind(const Track& track, GameObject& root, std::string& error) {
    auto info = resolveTarget(track.target, error);
    if (!info) return std::nullopt;
    if (error = misfit(track, *info); !error.empty()) return std::nullopt;
    GameObject* object = findPath(root, track.target.path);
    if (!object) {
        error = "\"" + root.path() + "\" has no child \"" + track.target.path + "\"";
        return std::nullopt;
    }
    BoundTrack bound(track, *info);
    bound.object_ = Ref<GameObject>(object);
    if (info->type) {
        Component* c = findComponent(*object, info->type);
        if (!c) {
            error = "\"" + object->path() + "\" has no " + info->type->name;
            return std::nullopt;
        }
        bound.component_ = Ref<Component>(c);
    }
    // The field lives as long as its component, the transform as long as its object: alive()
    // guards every use of the address.
    if (info->sink == TargetInfo::Sink::Transform) bound.at_ = transformPart(object->transform(), info->part);
    else if (info->sink == TargetInfo::Sink::Field) bound.at_ = info->field->address(*bound.component_.get());
    return bound;
}

// A component lives no longer than its object: one look tells both.
bool BoundTrack::alive() const { return info_.type ? static_cast<bool>(component_) : static_cast<bool>(object_); }

void BoundTrack::apply(float t) const {
    const Track::Sample s = track_->at(t, cursor_);
    if (s.to) write(blend(*s.from, *s.to, s.u));
    else write(*s.from);  // held values are written from the key itself, without a copy
}

void BoundTrack::write(const KeyValue& v) const {
    // Only what differs is written: the result is the same as writing every frame, but a held
    // sprite costs no shared count and a held flag no setter.
    switch (info_.sink) {
        case TargetInfo::Sink::Active:
            if (GameObject* o = object_.get()) o->setActive(std::get<bool>(v));
            return;
        case TargetInfo::Sink::Enabled:
            if (Component* c = component_.get()) c->setEnabled(std::get<bool>(v));
            return;
        case TargetInfo::Sink::Transform:
        case TargetInfo::Sink::Field: break;
    }
    if (!at_) return;
    if (info_.channel >= 0) {
        *channelOf(at_, info_.whole, info_.channel) = std::get<float>(v);
        return;
    }
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, AssetKey>) {
                if (info_.field->type->assetAt(at_) != x.asset.get()) info_.field->type->setAsset(at_, x.asset);
            } else {
                *static_cast<T*>(at_) = x;
            }
        },
        v);
}

}  // namespace tl
