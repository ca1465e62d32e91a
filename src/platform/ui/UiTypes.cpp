/*
 * Enters the interface components in the shared reflection registry, each under a fixed string.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tl {

void registerUiTypes() {
    // Registered by their plain names: data files say "Image", not "ui::Image".
    auto& r = Registry::instance();
    // Data files refer to these strings, so changing one leaves existing files naming a type that
    // is not registered here.
    r.add<ui::RectTransform>("RectTransform");
    r.add<ui::Canvas>("Canvas");
    r.add<ui::CanvasGroup>("CanvasGroup");
    r.add<ui::Image>("Image");
    r.add<ui::Text>("Text");
    r.add<ui::Button>("Button");
    r.add<ui::Slider>("Slider");
    r.add<ui::Joystick>("Joystick");
}

}  // namespace tl
