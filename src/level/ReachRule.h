#pragma once
// The validator's reach rule: from the player's start, every place a level needs the player at
// lies on the navigation mesh within reach: each sarcophagus position and lever within a tap,
// each torch support's and the exit's trigger within a step; and on a door level, each lever
// with the door it opens shut. The mesh is built as the game builds it, from the tile map's
// walkable cells less a sarcophagus at every position and a lever at every lever spot, and kept
// off walls by the player's own radius.
//
// It builds a mesh per level, so `tomblight --check` adds it and a scene load does not (the
// game builds its own mesh then, and finds a fault of this kind only by playing).
namespace tl {

/// Name under which the reach rule is added to the ValidationRules.
inline constexpr const char* kReachRule = "level.reach";

/// Adds the rule to ValidationRules; idempotent.
void registerReachRule();

}  // namespace tl
