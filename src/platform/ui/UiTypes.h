#pragma once
// Registration of the interface module's components with the reflection registry.

namespace tl {

/// Registers RectTransform, Canvas, CanvasGroup, Image, Text, Button, Slider and Joystick under
/// those names. Idempotent; tests call it in their fixture.
void registerUiTypes();

}  // namespace tl
