#pragma once
// The level objects' rules for the data validator: run at every scene load and by
// `tomblight --check`, they report level data the level's objects cannot work with.
namespace tl {

/// Name under which the treasure chamber's rule is added to the ValidationRules.
inline constexpr const char* kTreasureLayoutRule = "level.treasureLayout";
/// Name of the rule that keeps an AudioPause off the sources the level music pauses.
inline constexpr const char* kAudioPauseRule = "level.audioPause";

/// Adds the rules to ValidationRules; idempotent (a rule of the same name is replaced).
void registerLevelRules();

}  // namespace tl
