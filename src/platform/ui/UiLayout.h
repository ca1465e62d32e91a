#pragma once
// The layout pass: places every active canvas and the objects under it on the screen, in
// drawing order (canvases by sortingOrder, then the hierarchy, parents before children).
#include <unordered_map>
#include <vector>

#include "platform/render/Graphics.h"
#include "platform/ui/Widget.h"

namespace tl {
class World;
}

namespace tl::ui {

class UiLayout {
public:
    /// Lays out the world's canvases for a screen of this size; writes RectTransform results
    /// and the objects' local positions, then calls every widget's laidOut.
    void build(World& world, PixelSize screen);

    const std::vector<UiNode>& nodes() const { return nodes_; }
    /// The node of an object laid out by the last build, or nullptr.
    const UiNode* find(const GameObject* o) const;
    PixelSize screen() const { return screen_; }
    /// The topmost active modal group's node (the last in drawing order), or nullptr.
    const UiNode* modal() const { return modal_ < 0 ? nullptr : &nodes_[static_cast<std::size_t>(modal_)]; }
    /// The node lies inside the topmost modal group, or there is none: presses and input actions may reach it.
    bool reachable(const UiNode& n) const;

private:
    void place(GameObject& o, int parent);
    /// Records the node of o, then lays out its active children under it.
    void descend(GameObject& o, const UiNode& n);

    std::vector<UiNode> nodes_;
    std::unordered_map<const GameObject*, std::size_t> index_;
    PixelSize screen_;
    int modal_ = -1;
};

}  // namespace tl::ui
