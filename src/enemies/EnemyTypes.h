#pragma once
// Registers the mummy's components with the reflection registry, so that scene data can name
// them. Idempotent.
namespace tl {
void registerEnemyTypes();
}
