#pragma once
// The validation rule that refuses a drawn-only animator whose controller does more than change
// how things look: game logic must never wait for a frame to be drawn.

namespace tl::app {

/// Adds the rule (idempotent).
void registerDrawnOnlyRule();

}  // namespace tl::app
