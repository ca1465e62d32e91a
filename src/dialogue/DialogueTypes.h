#pragma once
// Registers the dialogue components with the reflection registry. Idempotent.

namespace tl {
void registerDialogueTypes();
}
