#pragma once
// Registration of the nav module's components with the reflection registry.

namespace tl {

/// Registers NavAgent; call once before loading scene data (tests call it in their fixture).
void registerNavTypes();

}  // namespace tl
