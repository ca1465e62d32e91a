/*
 * Turns the overlaps found in each step into enter, stay and exit callbacks. A scan fills next_
 * through overlap(); finishScan() compares it with current_ and queues the differences in
 * pending_; delivery then hands them out. Queued events are checked again against current_ when
 * delivered, because callbacks may end pairs in between.
 */
#include "platform/physics/detail/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/core/GameObject.h"

namespace tl::detail {

namespace {

// Every component on self's object hears the event, enabled or not.
void tell(Collider& self, Collider& other, ContactEvent event) {
    GameObject& o = self.gameObject();
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        switch (event) {
            case ContactEvent::Enter: c.onTriggerEnter(other); break;
            case ContactEvent::Stay: c.onTriggerStay(other); break;
            case ContactEvent::Exit: c.onTriggerExit(other); break;
        }
    }
}

bool byKey(const Touch& x, const Touch& y) { return x.key < y.key; }

}  // namespace

// Orders the pair by serial so that it gets one key whichever side is found first: serials 7 and 3
// give {3, 7} either way.
void ContactTracker::overlap(Collider& x, std::uint64_t sx, Collider& y, std::uint64_t sy) {
    if (sx < sy) next_.push_back({{sx, sy}, &x, &y});
    else next_.push_back({{sy, sx}, &y, &x});
}

// Walks two lists sorted by key side by side. With {1,2} and {1,4} in current_ and {1,4} and {2,3}
// in next_, the pair {1,2} exits, {1,4} stays, and {2,3} enters and stays.
void ContactTracker::finishScan() {
    std::sort(next_.begin(), next_.end(), byKey);
    next_.erase(std::unique(next_.begin(), next_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                next_.end());
    merged_.clear();
    enters_.clear();
    stays_.clear();
    auto queue = [](std::vector<Contact>& to, ContactEvent e, const Touch& t) {
        to.push_back({e, t.key, Ref<Collider>(t.a), Ref<Collider>(t.b)});
    };
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && current_[i].key < next_[j].key)) {
            // A pair whose enter was never handed out ends silently, which keeps exits matched to
            // enters.
            if (current_[i].announced) queue(pending_, ContactEvent::Exit, current_[i]);
            ++i;
        } else if (i == current_.size() || next_[j].key < current_[i].key) {
            queue(enters_, ContactEvent::Enter, next_[j]);
            queue(stays_, ContactEvent::Stay, next_[j]);  // the first step of a contact is one of its steps
            merged_.push_back(next_[j++]);
        } else {
            // The enter may still be waiting from an earlier scan. Queuing it again is harmless,
            // since deliver() drops an enter once the pair is announced.
            if (!current_[i].announced) queue(enters_, ContactEvent::Enter, current_[i]);
            queue(stays_, ContactEvent::Stay, current_[i]);
            // Keeps the old touch rather than the new one, because only the old one carries the
            // announced flag.
            merged_.push_back(current_[i++]);
            ++j;
        }
    }
    pending_.insert(pending_.end(), enters_.begin(), enters_.end());
    pending_.insert(pending_.end(), stays_.begin(), stays_.end());
    current_.swap(merged_);
    next_.clear();
}

void ContactTracker::remove(std::uint64_t serial) {
    auto gone = [&](const Touch& t) { return t.key.a == serial || t.key.b == serial; };
    // Exits are queued before the erase, while the touches still hold the pointers that the Refs
    // are made from.
    for (const Touch& t : current_)
        if (gone(t) && t.announced) pending_.push_back({ContactEvent::Exit, t.key, Ref<Collider>(t.a), Ref<Collider>(t.b)});
    current_.erase(std::remove_if(current_.begin(), current_.end(), gone), current_.end());
}

// The binary search relies on current_ being sorted by key: the merge builds it in that order and
// remove() keeps the order. The result points into current_, so it must not be used after a change
// to that list.
Touch* ContactTracker::find(const PairKey& key) {
    auto it = std::lower_bound(current_.begin(), current_.end(), Touch{key, nullptr, nullptr}, byKey);
    return it != current_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::deliver(const Contact& c) {
    if (!c.a || !c.b) return;
    // Judge against the pair's state now: an earlier callback of the batch may have ended it.
    if (c.event != ContactEvent::Exit) {
        Touch* t = find(c.key);
        if (!t) return;
        if (c.event == ContactEvent::Enter) {
            if (t->announced) return;
            t->announced = true;  // before the callbacks, which may end the pair
        } else if (!t->announced) {
            return;
        }
    }
    Collider& a = *c.a;
    Collider& b = *c.b;
    tell(a, b, c.event);
    // A stay that ended on the first side stops there; an enter reaches both, as its exit will.
    if (c.event == ContactEvent::Stay && !find(c.key)) return;
    tell(b, a, c.event);
}

void ContactTracker::deliverPending() {
    while (!pending_.empty()) {
        // The batch is taken out of pending_ first, so callbacks can queue more events without
        // disturbing the loop over it. Those wait for the next round, and the buffer is kept in
        // spare_ for reuse.
        std::vector<Contact> batch = std::move(spare_);
        batch.clear();
        batch.swap(pending_);
        for (const Contact& c : batch) deliver(c);
        batch.clear();
        spare_ = std::move(batch);
    }
}

void ContactTracker::deliverPendingFor(std::uint64_t serial) {
    // The matching events leave pending_ before any is delivered, so a callback that changes the
    // queue cannot upset this loop or see them twice.
    std::vector<Contact> mine;
    auto involves = [&](const Contact& c) { return c.key.a == serial || c.key.b == serial; };
    std::copy_if(pending_.begin(), pending_.end(), std::back_inserter(mine), involves);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), involves), pending_.end());
    for (const Contact& c : mine) deliver(c);
}

}  // namespace tl::detail
