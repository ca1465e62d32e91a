/*
 * Converts between anchored layout values and rectangles in interface space. place computes the
 * rectangle from the parent, and anchoredPositionFor solves the same pivot equation backwards.
 */
#include "platform/ui/RectTransform.h"

namespace tl::ui {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::setOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = offsetMax - offsetMin;
    // Offsets of (10, 10) and (-10, -10) give a sizeDelta of -20 and, with a centred pivot, an
    // anchoredPosition of 0.
    anchoredPosition = {offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y};
}

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

UiRect RectTransform::place(const UiRect& parent, Vec2 scale) const {
    const Vec2 lo = parent.at(anchorMin), hi = parent.at(anchorMax);
    const UiRect anchors{lo, hi};
    const Vec2 pivotPoint = anchors.at(pivot) + mul(anchoredPosition, scale);
    // With a parent from 0 to 800, centred anchors and pivot, position 10, sizeDelta 100 and scale
    // 2, the pivot lies at 420 and the rectangle spans 320 to 520.
    const Vec2 size = (hi - lo) + mul(sizeDelta, scale);
    const Vec2 min = pivotPoint - mul(size, pivot);
    return {min, min + size};
}

Vec2 RectTransform::anchoredPositionFor(Vec2 pivotPoint, const UiRect& parent, Vec2 scale) const {
    const Vec2 ref = UiRect{parent.at(anchorMin), parent.at(anchorMax)}.at(pivot);
    const Vec2 d = pivotPoint - ref;
    // An axis with zero scale gives 0 instead of dividing by zero.
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

}  // namespace tl::ui
