#pragma once
// The anchored rectangle of an interface object, laid out inside its parent's rectangle:
// anchors (0..1 across the parent, from its bottom-left), a pivot (0..1 across this rectangle),
// the pivot's offset from the anchors, and the size beyond the anchors' span, in canvas units.
// An object under a canvas without one fills its parent.
//
// The layout (UiSystem, at the start of each frame and before drawing) writes the pivot into the
// object's local position, so GameObject::position() is the pivot in interface space; moving the
// object by its transform moves anchoredPosition by the same amount at the next layout.
#include <optional>

#include "platform/core/GameObject.h"  // Component.h alone leaves Ref<GameObject> incomplete
#include "platform/ui/UiRect.h"

namespace tl::ui {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition;
    /// Size minus the anchors' span (with equal anchors: the size itself).
    Vec2 sizeDelta{100, 100};

    static void describe(TypeBuilder<RectTransform>& t);

    /// Stretches over the parent, corners offset from the parent's bottom-left and top-right
    /// corners by offsetMin and offsetMax (a negative offsetMax moves the top-right inwards).
    void setOffsets(Vec2 offsetMin, Vec2 offsetMax);

    /// Where the rectangle lies inside a parent rectangle whose units are `scale` pixels,
    /// before this object's own scale. Pure; the layout and widgets use it.
    UiRect place(const UiRect& parent, Vec2 scale) const;
    /// The anchoredPosition that puts the pivot at `pivotPoint` inside that parent.
    Vec2 anchoredPositionFor(Vec2 pivotPoint, const UiRect& parent, Vec2 scale) const;

    /// The last layout's result: the rectangle on screen, and pixels per unit inside it.
    const UiRect& rect() const { return rect_; }
    Vec2 scale() const { return scale_; }

private:
    friend class UiLayout;
    UiRect rect_;
    Vec2 scale_{1, 1};
    std::optional<Vec2> written_;  // the local position the last layout wrote
};

}  // namespace tl::ui
