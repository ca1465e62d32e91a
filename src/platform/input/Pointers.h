#pragma once
// Mouse and touch as one pointer model. The mouse's left button is pointer 0; touches are
// pointers 1, 2, ... Positions are screen pixels from the top-left, y down, as SDL gives them.
#include <vector>

#include "platform/core/Math.h"

namespace tl {

enum class PointerPhase { Press, Drag, Release };

/// One pointer change, in the order it happened within the frame.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Press;
    int pointer = 0;
    Vec2 position;
};

/// A pointer that is down now.
struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
};

/// Owned by InputSystem; changed only in its input step.
class Pointers {
public:
    /// Forgets last frame's events.
    void beginFrame() { events_.clear(); }
    /// Applies one change and records it. A press of a pointer that is down releases it first;
    /// a drag or release of a pointer that is up is dropped.
    void apply(const PointerEvent& e);
    /// Releases every pointer that is down (the window lost focus), recording each release.
    void releaseAll();

    /// This frame's changes, in order.
    const std::vector<PointerEvent>& events() const { return events_; }
    /// The pointers that are down, in press order.
    const std::vector<Pointer>& down() const { return down_; }
    const Pointer* find(int id) const;

private:
    std::vector<PointerEvent> events_;
    std::vector<Pointer> down_;
};

}  // namespace tl
