/*
 * Turns the text address of an animated property into a TargetInfo: which sink is written, which
 * field or transform part, and what kind of value the keys must hold. resolveTarget first checks
 * the path's form, then splits off the object's active flag, the transform and registered
 * components, and finally treats the value kind and channel the same way for transforms and
 * fields. No scene object is touched, so a path that names nothing in the scene still resolves.
 * Every failure returns nullopt with a message in error.
 */
#include "platform/anim/TrackTarget.h"

#include <string_view>

namespace tl {

namespace {

// Nullopt marks a field kind that tracks cannot drive; resolveTarget turns it into an error.
std::optional<ValueKind> valueKindOfField(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return ValueKind::Bool;
        case FieldKind::Int: return ValueKind::Int;
        case FieldKind::Float: return ValueKind::Float;
        case FieldKind::Vec2: return ValueKind::Vec2;
        case FieldKind::Vec3: return ValueKind::Vec3;
        case FieldKind::Color: return ValueKind::Color;
        case FieldKind::Asset: return ValueKind::Asset;
        default: return std::nullopt;
    }
}

/// The channel letters of a field kind: "xy", "xyz", "rgba"; empty when it has none.
std::string_view channelsOf(FieldKind k) {
    // The order matters: a letter's position in the string becomes TargetInfo::channel.
    switch (k) {
        case FieldKind::Vec2: return "xy";
        case FieldKind::Vec3: return "xyz";
        case FieldKind::Color: return "rgba";
        default: return {};
    }
}

std::string fieldList(const TypeInfo& type) {
    // "enabled" leads the list because resolveTarget accepts it on every registered component
    // without looking for a field.
    std::string out = "enabled";
    for (const FieldInfo* f : type.allFields()) out += ", " + f->name;
    return out;
}

}  // namespace

std::string TrackTarget::describe() const {
    std::string what = component.empty() ? field : component + "." + field;
    return (path.empty() ? std::string("(self)") : path) + ": " + what;
}

const char* valueKindName(ValueKind k) {
    switch (k) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Vec2: return "vector2";
        case ValueKind::Vec3: return "vector3";
        case ValueKind::Color: return "colour";
        case ValueKind::Asset: return "asset";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Checks form only: "" and "Hitbox/Inner" pass, while "/Lid", "Lid/" and "A//B" fail because each
// would contain an empty name.
bool validTargetPath(const std::string& path) {
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

std::optional<TargetInfo> resolveTarget(const TrackTarget& t, std::string& error) {
    TargetInfo info;
    if (!validTargetPath(t.path)) {
        error = "object path \"" + t.path + "\" must be names joined by single '/'";
        return std::nullopt;
    }
    if (t.component.empty()) {
        if (t.field == "active") return info;  // Sink::Active, bool keys
        error = "without a component the only property is \"active\", not \"" + t.field + "\"";
        return std::nullopt;
    }
    // Splits at the first dot: "color.a" gives name "color" and channel "a". Without a dot,
    // substr(0, npos) takes the whole field and channel stays empty.
    const std::size_t dot = t.field.find('.');
    const std::string name = t.field.substr(0, dot);
    const std::string channel = dot == std::string::npos ? "" : t.field.substr(dot + 1);

    if (t.component == kTransformTarget) {
        info.sink = TargetInfo::Sink::Transform;
        if (name == "position") info.part = TransformPart::Position;
        else if (name == "rotation") info.part = TransformPart::Rotation;
        else if (name == "scale") info.part = TransformPart::Scale;
        else {
            error = "Transform has position, rotation and scale, not \"" + name + "\"";
            return std::nullopt;
        }
        // Rotation is a single float, so it has no channels and "rotation.x" is refused below,
        // while "position.x" is accepted.
        info.whole = info.part == TransformPart::Rotation ? FieldKind::Float : FieldKind::Vec3;
    } else {
        info.type = Registry::instance().find(t.component);
        if (!info.type) {
            error = "no component type \"" + t.component + "\" is registered";
            return std::nullopt;
        }
        // Tested before the field lookup, so on any component a plain "enabled" means the
        // component's flag.
        if (name == "enabled" && channel.empty()) {
            info.sink = TargetInfo::Sink::Enabled;
            return info;
        }
        info.sink = TargetInfo::Sink::Field;
        info.field = info.type->field(name);
        if (!info.field) {
            error = t.component + " has no field \"" + name + "\" (it has " + fieldList(*info.type) + ")";
            return std::nullopt;
        }
        info.whole = info.field->type->kind();
    }

    const auto whole = valueKindOfField(info.whole);
    if (!whole) {
        // info.field is set here: the transform's kinds, Float and Vec3, both map to a value kind,
        // so only a registered field can fail.
        error = t.component + "." + name + " is a " + info.field->type->name() +
                "; tracks drive bool, int, float, vector, colour and asset fields";
        return std::nullopt;
    }
    info.value = *whole;
    if (info.value == ValueKind::Asset) info.assetKind = info.field->type->assetKind();
    if (!channel.empty()) {
        const std::string_view letters = channelsOf(info.whole);
        // Only a single letter can match. Without the length test "color.gb" would pass as "g",
        // with the rest dropped.
        const std::size_t at = channel.size() == 1 ? letters.find(channel[0]) : std::string_view::npos;
        if (at == std::string_view::npos) {
            error = t.component + "." + name + " has no channel \"" + channel + "\"" +
                    (letters.empty() ? "" : " (channels: " + std::string(letters) + ")");
            return std::nullopt;
        }
        // For "color.a" the channel is 3 and the keys hold floats, while whole stays Color so that
        // the full field's kind is still known.
        info.channel = static_cast<int>(at);
        info.value = ValueKind::Float;
    }
    return info;
}

}  // namespace tl
