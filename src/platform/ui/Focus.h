#pragma once
// Keyboard and controller focus for the interface: the arrow keys, the d-pad or the stick move a
// visible focus between the buttons and sliders a press could reach (only inside the topmost
// modal panel, when one is up); Submit (Return, A) clicks the focused button; left and right
// move a focused slider by a tenth of its range. A pointer press hides the focus again; the
// first direction shows it on the panel's first widget. A Button with navigable false (the
// level's own display) is never focused.
#include <optional>

#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"

namespace tl {
class InputSystem;
}

namespace tl::ui {

class Painter;

class Focus {
public:
    struct Step {
        bool submitUsed = false;  // the focused button took this frame's Submit
        bool steered = false;     // a direction came this frame (it may have moved a slider)
    };
    /// In the input step, after the presses were routed.
    Step step(const UiLayout& layout, InputSystem& input);
    /// After the frame's clicks: a focus that a panel shut out moves to the first widget in reach.
    void settle(const UiLayout& layout);
    /// Draws the frame around the focused widget (nothing while the focus is hidden).
    void draw(Painter& p, const UiLayout& layout) const;
    /// The focused widget's object, while the focus shows.
    GameObject* focused() const;

private:
    enum class Dir { Up, Down, Left, Right };
    std::optional<Dir> direction(InputSystem& input);
    Widget* firstIn(const UiLayout& layout) const;
    Widget* next(const UiLayout& layout, const UiNode& from, Dir d) const;
    bool candidate(const UiLayout& layout, const UiNode& n, Widget*& out) const;
    const UiNode* nodeOf(const UiLayout& layout) const;

    Ref<Widget> focus_;
    bool shown_ = false;
    Vec2 lastMove_;
};

}  // namespace tl::ui
