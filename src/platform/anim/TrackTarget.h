#pragma once
// The address of an animated property and how it resolves through the reflection registry. One
// mechanism serves every component: a track names an object by path, then the object's active
// flag, a component's enabled flag, a registered field (or one channel of it), or the transform.
#include <optional>
#include <string>

#include "platform/core/GameObject.h"  // first: FieldType.h needs GameObject complete

namespace tl {

/// Where a track writes, relative to the animator's object. Plain data, set by files or code.
struct TrackTarget {
    std::string path;       // "" the animator's own object, "Lid", "Hitbox/Inner"
    std::string component;  // a registered type name, "Transform", or "" for the object itself
    std::string field;      // "active" (object), "enabled", a field, or a channel: "color.a", "scale.x"
    /// Readable form for messages: "Hitbox/Inner: BoxCollider.enabled".
    std::string describe() const;
};

/// The kind of value a track's keys hold.
enum class ValueKind { Bool, Int, Float, Vec2, Vec3, Color, Asset };
const char* valueKindName(ValueKind k);

/// The transform as a pseudo-component: fields "position", "rotation", "scale".
inline constexpr const char* kTransformTarget = "Transform";
enum class TransformPart { Position, Rotation, Scale };

/// A target resolved against the registry, before any object is involved; cheap to copy.
struct TargetInfo {
    enum class Sink { Active, Enabled, Field, Transform };
    Sink sink = Sink::Active;
    const TypeInfo* type = nullptr;      // Enabled, Field: the component type to look for
    const FieldInfo* field = nullptr;    // Field
    TransformPart part = TransformPart::Position;
    FieldKind whole = FieldKind::Bool;   // Field, Transform: the kind of the whole field
    int channel = -1;                    // one float of a vector or colour; -1 for the whole value
    ValueKind value = ValueKind::Bool;   // what the keys must hold
    const char* assetKind = nullptr;     // Asset: the field's asset kind ("sprite")
};

/// Resolves a target through the registry; returns nullopt and says why in error when it cannot.
std::optional<TargetInfo> resolveTarget(const TrackTarget& target, std::string& error);

/// True when an object path is "" or names separated by single '/', without empty names.
bool validTargetPath(const std::string& path);

}  // namespace tl
