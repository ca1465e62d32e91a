#pragma once
// The level objects' rules for the data validator: run at every scene load and by
// `tomblight --check`, they report level data the treasure chamber, the door placement, the
// random trap placer and the scorpion robot cannot work with.
namespace tl {

/// Name under which the treasure chamber's rule is added to the ValidationRules.
inline constexpr const char* kTreasureLayoutRule = "level.treasureLayout";
/// The door level's spots, the random trap placer's templates, the scorpion robot's targets and
/// hiding spots.
inline constexpr const char* kDoorLayoutRule = "level.doorLayout";
inline constexpr const char* kRandomTrapsRule = "level.randomTraps";
inline constexpr const char* kScorpionRobotRule = "level.scorpionRobot";

/// Adds the rules to ValidationRules; idempotent (a rule of the same name is replaced).
void registerLevelRules();

}  // namespace tl
