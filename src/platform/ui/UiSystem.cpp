#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Painter.h"

namespace tl::ui {

namespace {
/// After the world, its lights and its screen effects.
constexpr int kOverlayOrder = 100;
}  // namespace

UiSystem::UiSystem(World& world)
    : world_(world), input_(world.system<InputSystem>()), render_(world.system<RenderSystem>()) {
    std::weak_ptr<bool> alive = alive_;
    render_.addOverlay(kOverlayOrder, [this, alive](Graphics& g) {
        if (!alive.expired()) draw(g);
    });
}

// The render system was made first and is destroyed first, taking the overlay with it.
UiSystem::~UiSystem() = default;

float UiSystem::screenHeight() const { return static_cast<float>(layout_.screen().h); }

const UiLayout& UiSystem::layoutNow() {
    layout_.build(world_, render_.screenSize());
    return layout_;
}

void UiSystem::refresh() const { layout_.refresh(world_, render_.screenSize()); }

bool UiSystem::quiet() const {
    return input_.pointerEvents().empty() && !input_.anyPressed() && input_.controllers().count() == 0;
}

void UiSystem::input(World&) {
    worldPresses_.clear();
    for (auto it = captured_.begin(); it != captured_.end();)
        it = it->second ? std::next(it) : captured_.erase(it);
    // Nothing to route, steer or click: the layout and the focus wait until they are drawn or
    // asked for.
    if (quiet()) return;
    refresh();
    bool modal = layout_.modal() != nullptr;
    for (const PointerEvent& e : input_.pointerEvents()) {
        route(e);
        modal = modal || layout_.modal() != nullptr;
    }
    const Focus::Step focus = focus_.step(layout_, input_);
    if (focus.submitUsed) refresh();
    const bool acted = runActions(focus.submitUsed);
    // Each press, submit and click above refreshed after itself; a frame without them changed
    // nothing the first refresh did not already see, so it is not checked again.
    if (!input_.pointerEvents().empty() || focus.steered || focus.submitUsed || acted) refresh();
    focus_.settle(layout_);
    // The press that closed a modal panel was the panel's: nothing behind it acts on it either.
    if (modal || layout_.modal()) input_.holdActions();
}

UiSystem::Hit UiSystem::hitAt(Vec2 ui) const {
    const auto& nodes = layout_.nodes();
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        if (!n.rect.contains(ui) || !layout_.reachable(n)) continue;
        bool block = false;
        for (Widget* w : n.object->getComponents<Widget>()) {
            if (!w->enabled()) continue;
            Widget::Hit h = w->hit(n);
            if (h == Widget::Hit::Take) return {w, &n, false};
            block = block || h == Widget::Hit::Block;
        }
        if (!block) continue;
        // A blocker inside a button is part of the button.
        for (int j = n.parent; j >= 0; j = nodes[static_cast<std::size_t>(j)].parent) {
            const UiNode& up = nodes[static_cast<std::size_t>(j)];
            if (!layout_.reachable(up)) break;
            for (Widget* w : up.object->getComponents<Widget>())
                if (w->enabled() && w->hit(up) == Widget::Hit::Take) return {w, &up, false};
        }
        return {nullptr, nullptr, true};
    }
    return {nullptr, nullptr, layout_.modal() != nullptr};  // beside a modal panel: nowhere
}

Widget* UiSystem::widgetAt(Vec2 screen) const {
    refresh();
    return hitAt(fromScreen(screen, screenHeight())).widget;
}

bool UiSystem::reachable(const GameObject& o) {
    layoutNow();
    const UiNode* n = layout_.find(&o);
    return n && n->interactable && layout_.reachable(*n);
}

std::optional<Vec2> UiSystem::screenPointOf(const GameObject& o) const {
    refresh();
    const UiNode* n = layout_.find(&o);
    if (!n) return std::nullopt;
    return toScreen(n->rect.center(), screenHeight());
}

void UiSystem::route(const PointerEvent& e) {
    const PointerInfo info{e.pointer, fromScreen(e.position, screenHeight())};
    auto toWorld = [&] {
        WorldPress press{e.pointer, e.position};
        worldPresses_.push_back(press);
        if (onWorldPress_) onWorldPress_(press);
    };
    if (e.phase == PointerPhase::Press) {
        const Hit hit = hitAt(info.position);
        if (hit.widget) {
            captured_[e.pointer] = Ref<Widget>(hit.widget);
            hit.widget->pointerDown(info, *hit.node);
            if (hit.widget->passesPress()) toWorld();
        } else if (!hit.blocked) {
            toWorld();
        }
    } else {
        auto it = captured_.find(e.pointer);
        if (it == captured_.end()) return;
        Widget* w = it->second.get();
        const UiNode* n = w && w->isActiveAndEnabled() ? layout_.find(&w->gameObject()) : nullptr;
        if (e.phase == PointerPhase::Release) captured_.erase(it);
        if (!n) return;  // gone or hidden: its onDisable already let go
        // Held since before a modal panel came up: the widget lets go, but does not act.
        UiNode seen = *n;
        seen.interactable = seen.interactable && layout_.reachable(*n);
        if (e.phase == PointerPhase::Drag) {
            if (seen.interactable) w->pointerDrag(info, seen);
        } else {
            w->pointerUp(info, seen);
        }
    }
    // Handlers may have opened panels or moved widgets: the next change sees the new layout.
    refresh();
}

bool UiSystem::actionPending() const {
    if (!input_.anyPressed()) return false;  // a quiet frame: no button to look through
    for (const Button* b : world_.objectsOfType<Button>())
        if (!b->inputAction.empty() && input_.actionPressed(b->inputAction)) return true;
    return false;
}

bool UiSystem::runActions(bool submitUsed) {
    if (!actionPending()) return false;
    std::vector<std::string> done;
    if (submitUsed) done.push_back("Submit");  // the focused button took it
    // A modal panel up at the start keeps the frame's actions to itself, even once a click closed it.
    const UiNode* modal = layout_.modal();
    const Ref<GameObject> holder(modal ? modal->object : nullptr);
    auto inReach = [&](const UiNode& n) {
        if (!modal) return layout_.reachable(n);
        for (const UiNode* at = &n;; at = &layout_.nodes()[static_cast<std::size_t>(at->parent)]) {
            if (holder && at->object == holder.get()) return layout_.reachable(n);
            if (at->parent < 0) return false;
        }
    };
    for (bool clicked = true; clicked;) {
        clicked = false;
        const auto& nodes = layout_.nodes();
        for (std::size_t i = nodes.size(); i-- > 0 && !clicked;) {
            for (Button* b : nodes[i].object->getComponents<Button>()) {
                if (!b->enabled() || b->inputAction.empty() || !b->interactable || !nodes[i].interactable) continue;
                if (!inReach(nodes[i])) continue;
                if (std::find(done.begin(), done.end(), b->inputAction) != done.end()) continue;
                if (!input_.actionPressed(b->inputAction)) continue;
                done.push_back(b->inputAction);
                b->click();
                refresh();
                clicked = true;
                break;
            }
        }
    }
    return true;
}

void UiSystem::draw(Graphics& g) {
    layout_.refresh(world_, g.outputSize());
    focus_.settle(layout_);
    Painter painter(g, fonts_, screenHeight());
    for (const UiNode& n : layout_.nodes())
        for (Widget* w : n.object->getComponents<Widget>())
            if (w->enabled()) w->draw(painter, n);
    focus_.draw(painter, layout_);
}

}  // namespace tl::ui
