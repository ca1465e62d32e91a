#pragma once
// Registers the level objects' components (treasure chamber, sarcophagi, treasures, lever hint,
// torches, traps, doors and levers) with the reflection registry, so that scene data can name
// them. Idempotent.
namespace tl {
void registerLevelTypes();
}
