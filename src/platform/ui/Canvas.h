#pragma once
// The root of an interface: it covers the screen and scales its units so that a layout made
// for the reference resolution holds at any size and aspect ratio. A canvas is a scene root;
// canvases draw over the world by ascending sortingOrder, later ones over earlier ones.
#include "platform/core/GameObject.h"  // Component.h alone leaves Ref<GameObject> incomplete
#include "platform/render/Graphics.h"

namespace tl::ui {

class Canvas : public Component {
public:
    /// The screen size the layout was made for, in canvas units.
    Vec2 referenceResolution{1920, 1080};
    /// 0 scales by the width ratio, 1 by the height ratio, between: the geometric blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    static void describe(TypeBuilder<Canvas>& t);

    /// Pixels per canvas unit on a screen of this size.
    float scaleFactor(PixelSize screen) const;
};

}  // namespace tl::ui
