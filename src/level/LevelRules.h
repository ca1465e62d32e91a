#pragma once
// The level objects' rules for the data validator: run at every scene load and by
// `tomblight --check`, they report level data the level's objects cannot work with: the treasure
// chamber, the door placement, the random trap placer, the scorpion robot, the music's pauses.
namespace tl {

/// Name under which the treasure chamber's rule is added to the ValidationRules.
inline constexpr const char* kTreasureLayoutRule = "level.treasureLayout";
/// The door level's spots, the random trap placer's templates, the scorpion robot's targets and
/// hiding spots.
inline constexpr const char* kDoorLayoutRule = "level.doorLayout";
inline constexpr const char* kRandomTrapsRule = "level.randomTraps";
inline constexpr const char* kScorpionRobotRule = "level.scorpionRobot";
/// Name of the rule that keeps an AudioPause off the sources the level music pauses.
inline constexpr const char* kAudioPauseRule = "level.audioPause";

/// Adds the rules to ValidationRules; idempotent (a rule of the same name is replaced).
void registerLevelRules();

}  // namespace tl
