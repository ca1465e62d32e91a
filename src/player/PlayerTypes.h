#pragma once
// Registers the player's components with the reflection registry.
namespace tl {
void registerPlayerTypes();
}
