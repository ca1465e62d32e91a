#pragma once
// Registers the menus' components with the reflection registry.
namespace tl {
void registerMenuTypes();
}
