// The interface is laid out again only when something it reads changed, and then the result
// is the one a full layout gives.
#include <functional>

#include "UiFixture.h"

namespace tl::test {
namespace {

// Pins down when the interface is laid out, using two counters of the layout: checks, which counts
// looks for changes, and builds, which counts actual layouts. The tests let a frame settle, note a
// counter, run more frames and compare. For changes that must cause a build, they also compare a
// snapshot of the nodes with the one a forced layout gives. The widgets cover a group, a button
// and a slider with a fill, so that most kinds of input to a layout can be altered.
class RelayoutTest : public UiFixture {
protected:
    GameObject& panel = widget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 600});
    ui::CanvasGroup& group = panel.addComponent<ui::CanvasGroup>();
    ui::Button& ok = button("Ok", {0, -200}, {200, 100}, &panel);
    GameObject& bar = widget("Bar", &panel, {0.5f, 0.5f}, {0, 100}, {400, 40});
    ui::Slider& slider = bar.addComponent<ui::Slider>();
    GameObject& fill = widget("Fill", &bar, {0, 0}, {0, 0}, {0, 0});

    struct Seen {
        const GameObject* object;
        ui::UiRect rect;
        float alpha;
        bool interactable;
        // Compares exactly, floats included, so the two layouts must agree to the bit. The object
        // pointer is only compared, never followed, so a snapshot may outlive a destroyed widget.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen() const {
        std::vector<Seen> out;
        for (const ui::UiNode& n : ui.layout().nodes()) out.push_back({n.object, n.rect, n.alpha, n.interactable});
        return out;
    }
};

struct Change {
    const char* name;
    std::function<void()> apply;
};

TEST_F(RelayoutTest, AnUnchangedInterfaceIsNotLaidOutAgain) {
    // Set before the first frame, so that the slider's placing of its fill is already part of the
    // layout when counting starts.
    slider.fillRect = &fill;
    frame();
    const auto before = ui.layout().builds();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(ui.layout().builds(), before);
    // Nor by a change elsewhere in the scene that is not a join, leave, enable or move.
    world.createObject("Far").transform().position = {40, 40, 0};
    // This frame may still build because an object has joined the world. The count is taken after
    // it, and from then on the object must cost nothing.
    frame();
    const auto after = ui.layout().builds();
    frame();
    EXPECT_EQ(ui.layout().builds(), after);
}

TEST_F(RelayoutTest, AFrameWithoutInputChecksTheLayoutOnlyOnce) {
    slider.fillRect = &fill;
    frame();
    const auto builds = ui.layout().builds();
    auto checksIn = [&] {
        const auto before = ui.layout().checks();
        frame();
        return ui.layout().checks() - before;
    };
    const auto quiet = checksIn();
    in.keyDown("Down");  // shows the focus, moves nothing
    const auto steered = checksIn();
    in.keyUp("Down");
    EXPECT_EQ(steered, quiet + 2) << "only a frame with input checks, at its start and again after its actions";
    // The key was let go before this frame, so a release alone must not add checks.
    EXPECT_EQ(checksIn(), quiet);
    EXPECT_EQ(ui.layout().builds(), builds);
}

TEST_F(RelayoutTest, EachChangeLaysOutAgainAsAFullLayoutWould) {
    // The changes pile up on one tree, so their order matters: the slider's value changes before
    // its bar is switched off, and no entry after the one that destroys the button may use it.
    const Change changes[] = {
        {"move by the transform", [this] { ok.transform().position.x += 30; }},
        {"scale the transform", [this] { panel.transform().scale = {0.5f, 0.5f, 1}; }},
        {"anchored position", [this] { ok.gameObject().getComponent<ui::RectTransform>()->anchoredPosition.y = 50; }},
        {"size", [this] { bar.getComponent<ui::RectTransform>()->sizeDelta.x = 100; }},
        {"anchors", [this] { panel.getComponent<ui::RectTransform>()->setOffsets({0, 0}, {0, 0}); }},
        {"group alpha", [this] { group.alpha = 0.25f; }},
        {"group interactable", [this] { group.interactable = false; }},
        {"slider value set by code", [this] { slider.setValue(0.75f); }},
        {"deactivate a child", [this] { bar.setActive(false); }},
        {"disable a group", [this] {
             // The extra frame makes the alpha of 0.5 part of a finished layout, so that disabling
             // the group is a change of its own.
             group.alpha = 0.5f;
             frame();
             group.setEnabled(false);
         }},
        {"a new widget", [this] { button("New", {300, 0}, {50, 50}, &panel); }},
        {"destroy a widget", [this] { world.destroy(ok.gameObject()); }},
        {"canvas reference resolution", [this] {
             canvas.getComponent<ui::Canvas>()->referenceResolution = {1280, 720};
         }},
        {"screen size", [this] { graphics.resize({1024, 768}); }},
    };
    slider.fillRect = &fill;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Absorbs what the previous entry left pending, so that the count and the snapshot below
        // belong to this change alone.
        frame();
        const auto before = ui.layout().builds();
        const auto old = seen();
        c.apply();
        frame();
        frame();  // a destroyed widget leaves at the end of the frame
        EXPECT_GT(ui.layout().builds(), before);
        EXPECT_NE(seen(), old) << "the change shows";
        // Must be taken before layoutNow, which lays everything out afresh and would hide a stale
        // result.
        const auto incremental = seen();
        ui.layoutNow();
        EXPECT_EQ(seen(), incremental) << "as a full layout";
    }
}

}  // namespace
}  // namespace tl::test
