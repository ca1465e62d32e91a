#pragma once
// Registers the mummy's and the scorpion robot's components with the reflection registry, so that scene data can name
// them. Idempotent.
namespace tl {
void registerEnemyTypes();
}
