#pragma once
// Registers the progress components with the reflection registry. Idempotent.

namespace tl {
void registerProgressTypes();
}
