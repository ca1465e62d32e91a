#pragma once
// An interface picture: a sprite (or a plain colour) stretched over the object's rectangle,
// cut to fillAmount in fillDirection (the oil gauge). With blocksTouches it is a touch blocker:
// presses on it go to the nearest button, slider or joystick above it in the hierarchy, or
// nowhere, and never reach the world or the widgets drawn under it.
#include <string>

#include "platform/render/Sprite.h"
#include "platform/ui/Widget.h"

namespace tl::ui {

class Image : public Widget {
public:
    /// Nothing: the rectangle is filled with color.
    SpriteHandle sprite;
    Color color{1, 1, 1, 1};
    /// Fraction shown, 0..1.
    float fillAmount = 1;
    /// "LeftToRight", "RightToLeft", "BottomToTop" or "TopToBottom".
    std::string fillDirection = "LeftToRight";
    bool blocksTouches = false;
    /// Sprite pixels kept unstretched at each edge (a framed panel); 0 stretches the whole sprite.
    /// Each kept pixel is borderScale reference pixels wide. Only for a full fill.
    int border = 0;
    float borderScale = 4;

    static void describe(TypeBuilder<Image>& t);

    /// Multiplies color while drawing; set by a button that uses this image for its feedback.
    void setStateTint(Color c) { stateTint_ = c; }
    Color stateTint() const { return stateTint_; }

    void draw(Painter& p, const UiNode& n) override;
    Hit hit(const UiNode&) const override { return blocksTouches ? Hit::Block : Hit::None; }

private:
    Color stateTint_{1, 1, 1, 1};
    std::string reported_;  // the bad fillDirection already logged
};

}  // namespace tl::ui
