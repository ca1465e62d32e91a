#pragma once
// The layout pass: places every active canvas and the objects under it on the screen, in
// drawing order (canvases by sortingOrder, then the hierarchy, parents before children).
#include <cstdint>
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
    /// Builds again unless the last build still holds: the same screen, no object or component
    /// in the scene came, went, was enabled or disabled, and nothing the layout read (transforms,
    /// rectangles, groups, canvases, the widgets' layoutInputs) differs from what it left.
    void refresh(World& world, PixelSize screen);
    bool current(const World& world, PixelSize screen) const;
    /// How many builds ran; lets tests see that an unchanged interface is not laid out again.
    std::uint64_t builds() const { return builds_; }
    /// How many refreshes compared the interface with the last build (built again or not).
    std::uint64_t checks() const { return checks_; }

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

    enum class Kind { Object, Rect, Group, Canvas, Widget };
    struct Watched {
        Kind kind;
        const void* what;
    };
    /// What the last build read, to compare at the next refresh.
    void watch();
    /// Hands put each number the layout is made from, in a fixed order.
    template <class Put>
    void readInputs(Put&& put) const;

    std::vector<UiNode> nodes_;
    std::vector<Watched> watched_;
    std::vector<std::uint64_t> inputs_;
    std::uint64_t changes_ = 0, builds_ = 0, checks_ = 0;
    bool built_ = false;
    std::unordered_map<const GameObject*, std::size_t> index_;
    PixelSize screen_;
    int modal_ = -1;
};

}  // namespace tl::ui
