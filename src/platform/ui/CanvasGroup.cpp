#include "platform/ui/CanvasGroup.h"

namespace tl::ui {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("interactable", &CanvasGroup::interactable);
    t.field("alpha", &CanvasGroup::alpha);
}

}  // namespace tl::ui
