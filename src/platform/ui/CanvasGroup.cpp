/*
 * Registers the group's fields by name with the type builder and does nothing else.
 */
#include "platform/ui/CanvasGroup.h"

namespace tl::ui {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("interactable", &CanvasGroup::interactable);
    t.field("alpha", &CanvasGroup::alpha);
    t.field("modal", &CanvasGroup::modal);
}

}  // namespace tl::ui
