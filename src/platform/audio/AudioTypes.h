#pragma once
// Registration of the audio module's components with the reflection registry.

namespace tl {

/// Registers AudioSource; call once before loading scenes (tests call it in their fixture).
void registerAudioTypes();

}  // namespace tl
