#pragma once
// The game's collision layers: which colliders meet (block each other or report a trigger
// contact) and which pass through each other. Each layer is a bit of Box2D's 16-bit category;
// a collider is on one layer (Collider::collisionLayer) and meets the layers of its mask, the
// table's row for its layer unless Collider::collisionMask names others. Two colliders meet
// when each one's mask holds the other's layer. Ray casts and taps do not use these layers:
// they go by the object's layer (0-31).
//
// One table per process, main thread only, set from data at start-up (the game reads
// physics/layers.json). Until then, and for code that never sets one, it holds only "default",
// which meets itself. Changing the table reaches a collider the next time it is rebuilt.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl {

class CollisionLayers {
public:
    static constexpr std::size_t kMaxLayers = 16;
    static constexpr const char* kDefault = "default";

    static CollisionLayers& instance();

    /// Replaces the table: the layer names in bit order, which must hold "default", and the
    /// pairs of layers that pass through each other (a layer may be paired with itself); every
    /// other pair meets. Returns what is wrong ("" when none), and then keeps the old table.
    std::string define(const std::vector<std::string>& names,
                       const std::vector<std::pair<std::string, std::string>>& passThrough);
    /// Back to the table of "default" alone.
    void reset();

    /// The layer of that name, or -1 when there is none.
    int find(std::string_view name) const;
    /// The layers that layer meets, bit n for layer n.
    std::uint16_t maskOf(int layer) const { return masks_[static_cast<std::size_t>(layer)]; }
    static std::uint16_t bitOf(int layer) { return static_cast<std::uint16_t>(1u << layer); }
    /// Whether colliders of the two layers, each with its table row as mask, meet.
    bool meet(int a, int b) const { return (maskOf(a) & bitOf(b)) != 0; }
    const std::vector<std::string>& names() const { return names_; }
    /// The names quoted, in order: "\"default\", \"player\"", for messages.
    std::string list() const;

private:
    CollisionLayers() { reset(); }
    std::vector<std::string> names_;
    std::uint16_t masks_[kMaxLayers] = {};
};

/// A collider's Box2D filter as layer bits: its category and its mask.
struct CollisionFilter {
    std::uint16_t category = 1;
    std::uint16_t mask = 0xFFFF;
};

}  // namespace tl
