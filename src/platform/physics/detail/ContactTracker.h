#pragma once
// Which collider pairs touch, and the enter / stay / exit callbacks that follow from it.
// A pair counts once however many fixtures overlap. Every exit follows a delivered enter.
// Private to the module.
#include <compare>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace tl::detail {

/// A pair of colliders by creation serial, the lower first.
struct PairKey {
    std::uint64_t a = 0, b = 0;
    auto operator<=>(const PairKey&) const = default;
};

enum class ContactEvent { Enter, Stay, Exit };

/// A callback waiting to be handed out. The Refs read empty if a side was freed meanwhile.
struct Contact {
    ContactEvent event;
    PairKey key;
    Ref<Collider> a, b;
};

/// A touching pair. The pointers are valid while both colliders are held by the physics world:
/// a collider that leaves is removed from every touch first.
struct Touch {
    PairKey key;
    Collider* a;
    Collider* b;
    bool announced = false;  // its enter has been handed out
};

class ContactTracker {
public:
    /// A pair found overlapping during this step's scan; order and repeats do not matter.
    void overlap(Collider& x, std::uint64_t serialX, Collider& y, std::uint64_t serialY);
    /// Ends the scan: queues exits, then enters, then stays, against the last step.
    void finishScan();
    /// The collider left the world: each of its announced touches queues an exit.
    void remove(std::uint64_t serial);

    bool hasPending() const { return !pending_.empty(); }
    /// Hands out every queued callback, and those the callbacks queue, until none is left.
    void deliverPending();
    /// Hands out at once the queued callbacks that involve serial (its collider is being freed).
    void deliverPendingFor(std::uint64_t serial);

    const std::vector<Touch>& touches() const { return current_; }

private:
    Touch* find(const PairKey& key);
    void deliver(const Contact& c);

    std::vector<Touch> current_;  // sorted by key
    std::vector<Touch> next_;     // this step's scan
    std::vector<Contact> pending_;
    // Scratch kept between steps so that a steady step allocates nothing.
    std::vector<Touch> merged_;
    std::vector<Contact> enters_, stays_, spare_;
};

}  // namespace tl::detail
