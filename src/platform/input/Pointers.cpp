/*
 * Keeps the list of held pointers and the frame's event log in step: a change is logged only once
 * the list has taken it, and one that doesn't fit the list returns before the log.
 */
#include "platform/input/Pointers.h"

#include <algorithm>

namespace tl {

const Pointer* Pointers::find(int id) const {
    for (const Pointer& p : down_)
        if (p.id == id) return &p;
    return nullptr;
}

void Pointers::apply(const PointerEvent& e) {
    auto it = std::find_if(down_.begin(), down_.end(), [&](const Pointer& p) { return p.id == e.pointer; });
    switch (e.phase) {
    case PointerPhase::Press:
        // A lost release (focus change mid-press) must not leave a widget holding the pointer.
        if (it != down_.end()) apply({PointerPhase::Release, e.pointer, it->position});
        // Uses nothing from the search above, since the nested release has erased that entry.
        down_.push_back({e.pointer, e.position, e.position});
        break;
    case PointerPhase::Drag:
        if (it == down_.end()) return;
        it->position = e.position;
        break;
    case PointerPhase::Release:
        if (it == down_.end()) return;
        down_.erase(it);
        break;
    }
    events_.push_back(e);
}

// Each release removes the front entry, so the loop ends.
void Pointers::releaseAll() {
    while (!down_.empty()) apply({PointerPhase::Release, down_.front().id, down_.front().position});
}

}  // namespace tl
