#pragma once
// A world with input, a recording renderer of a chosen screen size and the interface system,
// plus helpers to build widgets and to press, drag and release the mouse pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RecordingGraphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace tl::test {

/// Target of bound calls: counts clicks and keeps the values it was given.
class Receiver : public Component {
public:
    int clicks = 0;
    std::vector<float> values;
    void Clicked() { ++clicks; }
    void SetVolume(float v) { values.push_back(v); }
    static void describe(TypeBuilder<Receiver>& t) {
        t.op("Clicked", &Receiver::Clicked);
        t.op("SetVolume", &Receiver::SetVolume);
    }
};

class UiFixture : public ::testing::Test {
protected:
    /// Not drawn: headless, as the game runs its tests and benchmarks.
    explicit UiFixture(PixelSize screen = {1920, 1080}, bool drawn = true) : graphics(screen) {
        registerUiTypes();
        TL_REGISTER(Receiver);
        if (drawn) render.setGraphics(graphics);
    }

    RecordingGraphics graphics;  // outlives the world, which draws through it
    World world;
    InputSystem& in = world.system<InputSystem>();
    RenderSystem& render = world.system<RenderSystem>();
    ui::UiSystem& ui = world.system<ui::UiSystem>();
    GameObject& canvas = makeCanvas();

    GameObject& makeCanvas() {
        GameObject& c = world.createObject("Canvas");
        c.addComponent<ui::Canvas>();
        return c;
    }
    /// An object with a RectTransform: anchored at `anchor` with the pivot there too.
    GameObject& widget(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject& o = world.createObject(name, parent ? parent : &canvas);
        auto& rt = o.addComponent<ui::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }
    ui::Button& button(const std::string& name, Vec2 position, Vec2 size = {200, 100}, GameObject* parent = nullptr) {
        GameObject& o = widget(name, parent, {0.5f, 0.5f}, position, size);
        o.addComponent<ui::Image>();
        return o.addComponent<ui::Button>();
    }
    Receiver& receiver() {
        GameObject& o = world.createObject("Receiver");
        return o.addComponent<Receiver>();
    }
    static Binding bind(Receiver& r, const std::string& op) { return Binding{Ref<GameObject>(&r.gameObject()), "Receiver", op, {}, false}; }

    void frame() { world.step(1.0f / 60); }
    /// The centre of an object on screen (pixels, y down), after a layout.
    Vec2 centre(const GameObject& o) {
        ui.layoutNow();
        auto p = ui.screenPointOf(o);
        EXPECT_TRUE(p.has_value()) << o.name() << " is not laid out";
        return p.value_or(Vec2{});
    }
    void press(Vec2 p, int pointer = 0) { in.pointerDown(pointer, p); frame(); }
    void drag(Vec2 p, int pointer = 0) { in.pointerMove(pointer, p); frame(); }
    void release(Vec2 p, int pointer = 0) { in.pointerUp(pointer, p); frame(); }
    void click(Vec2 p) { in.pointerDown(0, p); in.pointerUp(0, p); frame(); }
};

}  // namespace tl::test
