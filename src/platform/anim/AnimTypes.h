#pragma once
// Registration of the animation module's components with the reflection registry.

namespace tl {

/// Registers Animator (fields controller, speed, unscaledTime); call before loading scene data.
void registerAnimTypes();

}  // namespace tl
