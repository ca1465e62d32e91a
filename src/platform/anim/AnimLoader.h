#pragma once
// Animation files: controllers and clips as JSON (comments allowed), kept under assets/anim/.
//
// Clip ("length" in seconds; keys are [time, value]; events call an operation by name):
//   { "length": 0.4, "loop": true,
//     "tracks": [
//       { "component": "SpriteRenderer", "field": "sprite", "keys": [[0, "mummy_walk_0"], [0.2, "mummy_walk_1"]] },
//       { "path": "Hitbox", "component": "BoxCollider", "field": "enabled", "keys": [[0, false], [0.1, true]] },
//       { "path": "Glow", "field": "active", "keys": [[0, true]] },
//       { "component": "Image", "field": "color.a", "keys": [[0, 0], [0.4, 1]] },
//       { "component": "Transform", "field": "scale", "step": true, "keys": [[0, [1, 1, 1]], [0.2, [2, 2, 1]]] } ],
//     "events": [ { "time": 0.4, "op": "Collect" }, { "time": 0.1, "op": "Hit", "arg": 2 } ] }
//
// Controller (a state's "clip" is an animation's name, or a clip written in place):
//   { "parameters": [ { "name": "Int", "type": "int", "default": 0 }, { "name": "fade", "type": "trigger" } ],
//     "states": [ { "name": "Walk", "clip": "mummy_walk" }, { "name": "Attack", "clip": "mummy_attack", "speed": 1.5 } ],
//     "default": "Walk",
//     "transitions": [
//       { "from": "any", "to": "Attack", "when": [ { "if": "Int", "equals": 1 } ] },
//       { "from": "Attack", "to": "Walk", "exitTime": 1 } ] }
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace tl {

/// Finds an asset by kind ("sprite", "animation") and name; nullptr when there is none. What it
/// returns must be an asset of that kind. Called only while a file loads.
using AssetResolver = std::function<std::shared_ptr<const void>(std::string_view kind, std::string_view name)>;

/// A loaded asset, or why there is none: "file: /json/path: what was expected".
template <class T>
struct Loaded {
    std::shared_ptr<const T> asset;
    std::string error;
    explicit operator bool() const { return asset != nullptr; }
};

/// Reads a clip file; the asset is named after the file's stem. Component types must be registered.
Loaded<AnimationClip> loadAnimationClip(const std::string& path, const AssetResolver& resolver);
/// Reads a controller file; named clips come from the resolver as kind "animation".
Loaded<AnimatorController> loadAnimatorController(const std::string& path, const AssetResolver& resolver);

/// The same from text; `source` names it in errors and its stem names the asset.
Loaded<AnimationClip> parseAnimationClip(std::string_view text, const std::string& source, const AssetResolver& resolver);
Loaded<AnimatorController> parseAnimatorController(std::string_view text, const std::string& source,
                                                   const AssetResolver& resolver);

}  // namespace tl
