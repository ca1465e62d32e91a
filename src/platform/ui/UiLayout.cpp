/*
 * Turns a world's canvases into a flat list of nodes with pixel rectangles, scales and opacity,
 * and remembers the topmost modal group. A build sorts the outermost canvases, then place and
 * descend call each other down the hierarchy, so a parent's node comes before its children's. Once
 * the laidOut hooks have run, watch records which objects and components matter and their current
 * values. A refresh repeats that reading against the record and builds again only on a difference.
 * Node pointers and indices hold until the next build, which clears the list.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <bit>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace tl::ui {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// A zero scale on an axis gives 0 there instead of infinity or NaN, so a collapsed parent still
// leaves its children finite local positions.
Vec2 div(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0}; }

// The walk starts at the parent, so a canvas does not count as inside itself. A nested canvas is
// not a root of its own; it is reached by descend like any other child.
bool insideCanvas(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

/// Applies the object's groups to its node; true when one of them is modal.
bool applyGroups(const GameObject& o, UiNode& n) {
    bool modal = false;
    for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Opacity multiplies down the tree: a group at 0.5 under a parent at 0.5 gives 0.25. The
        // clamp keeps the product within 0..1.
        n.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        n.interactable = n.interactable && g->interactable;
        modal = modal || g->modal;
    }
    return modal;
}

}  // namespace

bool UiLayout::reachable(const UiNode& n) const {
    if (modal_ < 0) return true;
    const UiNode* at = &n;
    for (;;) {
        // The index comes from pointer arithmetic, so n must be an element of nodes_ itself, not a
        // copy of one.
        const auto i = static_cast<int>(at - nodes_.data());
        if (i == modal_) return true;
        if (at->parent < 0) return false;
        at = &nodes_[static_cast<std::size_t>(at->parent)];
    }
}

const UiNode* UiLayout::find(const GameObject* o) const {
    auto it = index_.find(o);
    return it == index_.end() ? nullptr : &nodes_[it->second];
}

void UiLayout::build(World& world, PixelSize screen) {
    nodes_.clear();
    index_.clear();
    modal_ = -1;
    screen_ = screen;
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.findObjectsOfType<Canvas>())
        if (!insideCanvas(c->gameObject())) canvases.push_back(c);
    // Stable, so canvases with an equal sortingOrder keep the order in which the world listed
    // them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    const Vec2 size{static_cast<float>(screen.w), static_cast<float>(screen.h)};
    for (Canvas* c : canvases) {
        GameObject& o = c->gameObject();
        for (Widget* w : o.getComponents<Widget>())
            if (w->enabled()) w->beforeLayout();
        const float scale = c->scaleFactor(screen);
        // Canvas units times the canvas scale are pixels: children's world positions are pixels.
        o.setPosition({size.x / 2, size.y / 2, o.transform().position.z});
        o.transform().scale = {scale, scale, 1};
        o.transform().rotation = 0;
        UiNode n{&o, {{0, 0}, size}, size / 2, {scale, scale}, scale, 1, true, -1};
        // The node is not stored yet; descend pushes it first, so the current size is the index it
        // will get. Later modal groups overwrite earlier ones, which leaves the last in drawing
        // order.
        if (applyGroups(o, n)) modal_ = static_cast<int>(nodes_.size());
        if (auto* rt = o.getComponent<RectTransform>()) {
            rt->rect_ = n.rect;
            rt->scale_ = n.scale;
        }
        descend(o, n);
    }
    // Widgets may change layout data here (a slider's fill); that shows from the next build.
    for (const UiNode& n : nodes_)
        for (Widget* w : n.object->getComponents<Widget>())
            if (w->enabled()) w->laidOut(n);
    ++builds_;
    built_ = true;
    // Taken after the laidOut hooks, as is the record in watch, so what those hooks changed
    // belongs to the baseline and does not by itself cause another build.
    changes_ = world.changes();
    watch();
}

void UiLayout::refresh(World& world, PixelSize screen) {
    ++checks_;
    if (!current(world, screen)) build(world, screen);
}

bool UiLayout::current(const World& world, PixelSize screen) const {
    // The scene's change count first: while it holds, every watched thing still exists.
    if (!built_ || world.changes() != changes_ || !(screen == screen_)) return false;
    // Compared as they are read: nothing is gathered each frame.
    std::size_t i = 0;
    // readInputs cannot stop early, so a mismatch is remembered while the count runs on. The final
    // size check also rejects a reading shorter than the record.
    bool same = true;
    readInputs([&](std::uint64_t v) {
        same = same && i < inputs_.size() && inputs_[i] == v;
        ++i;
    });
    return same && i == inputs_.size();
}

// Keeps raw pointers, which current follows only after the world's change count has matched. Each
// component gets the first kind that fits; other components are not watched.
void UiLayout::watch() {
    watched_.clear();
    for (const UiNode& n : nodes_) {
        watched_.push_back({Kind::Object, n.object});
        for (const auto& c : n.object->components()) {
            const Component* p = c.get();
            if (dynamic_cast<const RectTransform*>(p)) watched_.push_back({Kind::Rect, p});
            else if (dynamic_cast<const CanvasGroup*>(p)) watched_.push_back({Kind::Group, p});
            else if (dynamic_cast<const Canvas*>(p)) watched_.push_back({Kind::Canvas, p});
            else if (dynamic_cast<const Widget*>(p)) watched_.push_back({Kind::Widget, p});
        }
    }
    inputs_.clear();
    readInputs([&](std::uint64_t v) { inputs_.push_back(v); });
}

template <class Put>
void UiLayout::readInputs(Put&& out) const {
    // Bits are compared, not float values: an unchanged NaN counts as equal and does not force a
    // build every frame.
    auto put = [&](float f) { out(std::bit_cast<std::uint32_t>(f)); };
    auto put2 = [&](Vec2 v) {
        put(v.x);
        put(v.y);
    };
    for (const Watched& w : watched_) {
        switch (w.kind) {
        case Kind::Object: {
            const Transform& t = static_cast<const GameObject*>(w.what)->transform();
            put2(t.position.xy());
            put(t.position.z);
            put(t.rotation);
            put2(t.scale.xy());
            break;
        }
        case Kind::Rect: {
            const auto* r = static_cast<const RectTransform*>(w.what);
            for (Vec2 v : {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta}) put2(v);
            break;
        }
        case Kind::Group: {
            const auto* g = static_cast<const CanvasGroup*>(w.what);
            put(g->alpha);
            out(g->interactable);
            break;
        }
        case Kind::Canvas: {
            const auto* c = static_cast<const Canvas*>(w.what);
            put2(c->referenceResolution);
            put(c->matchWidthOrHeight);
            out(static_cast<std::uint32_t>(c->sortingOrder));
            break;
        }
        case Kind::Widget: {
            const auto* x = static_cast<const Widget*>(w.what);
            put(x->visualScale());
            out(x->layoutInputs());
            break;
        }
        }
    }
}

void UiLayout::place(GameObject& o, int parent) {
    const UiNode p = nodes_[static_cast<std::size_t>(parent)];  // copied: nodes_ grows below
    Vec2 own{o.transform().scale.x, o.transform().scale.y};
    for (Widget* w : o.getComponents<Widget>())
        if (w->enabled()) {
            w->beforeLayout();
            own = own * w->visualScale();
        }

    UiRect rect = p.rect;
    // Without a RectTransform the object takes its parent's whole rectangle and sits at its
    // centre.
    Vec2 pivot = rect.center();
    Vec3& local = o.transform().position;
    auto* rt = o.getComponent<RectTransform>();
    if (rt) {
        // The transform was moved since the last layout: keep the move.
        const Vec2 now = local.xy();
        // If the last layout wrote x = 10 and the transform now says 15, anchoredPosition.x grows
        // by 5. Before the first layout nothing was written, so there is no move to keep.
        if (rt->written_ && !(now == *rt->written_)) rt->anchoredPosition += now - *rt->written_;
        rect = rt->place(p.rect, p.scale);
        pivot = rect.at(rt->pivot);
    }
    // Scales about the pivot, which stays put: an edge pair 100..200 with pivot 150 and scale 0.5
    // becomes 125..175.
    rect = {pivot + mul(rect.min - pivot, own), pivot + mul(rect.max - pivot, own)};
    // Back from pixels to the parent's units: a pivot at 300 under a parent pivot at 200 with
    // scale 2 is written as 50.
    const Vec2 written = div(pivot - p.pivot, p.scale);
    local.x = written.x;
    local.y = written.y;

    UiNode n{&o, rect, pivot, mul(p.scale, own), p.canvasScale, p.alpha, p.interactable, parent};
    if (applyGroups(o, n)) modal_ = static_cast<int>(nodes_.size());
    if (rt) {
        rt->written_ = written;
        rt->rect_ = rect;
        rt->scale_ = n.scale;
    }
    descend(o, n);
}

void UiLayout::descend(GameObject& o, const UiNode& n) {
    index_[&o] = nodes_.size();
    nodes_.push_back(n);
    // Taken before the loop, because placing children grows nodes_ and its size no longer points
    // at this object.
    const int self = static_cast<int>(nodes_.size()) - 1;
    for (const auto& child : o.children())
        if (child->activeInHierarchy()) place(*child, self);
}

}  // namespace tl::ui
