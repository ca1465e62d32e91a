#pragma once
// The menus' rule for the data validator: a level map whose lists do not fit its levels (the
// refresh would skip what is missing and the player would meet a blank or dead button).
namespace tl {

inline constexpr const char* kLevelMapRule = "menus.levelMap";

/// Adds the rule to ValidationRules; idempotent.
void registerMenuRules();

}  // namespace tl
