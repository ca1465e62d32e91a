#pragma once
// Registers every component type of the game with the reflection registry, so that scene data
// can name them. Idempotent.

namespace tl::app {
void registerGameTypes();
}
