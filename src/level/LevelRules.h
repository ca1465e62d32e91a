#pragma once
// The level objects' rules for the data validator: run at every scene load and by
// `tomblight --check`, they report level data the treasure chamber cannot work with.
namespace tl {

/// Name under which the treasure chamber's rule is added to the ValidationRules.
inline constexpr const char* kTreasureLayoutRule = "level.treasureLayout";

/// Adds the rules to ValidationRules; idempotent (a rule of the same name is replaced).
void registerLevelRules();

}  // namespace tl
