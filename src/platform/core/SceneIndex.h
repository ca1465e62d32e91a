#pragma once
// The running scene's look-up tables: components by type and objects by tag. The world keeps
// them exact (a member is on an active object that is not being destroyed, under parents that
// are members too), so that a look-up or an engine system reaches what it wants without walking
// the scene. Members are in no set order; the world sorts results into scene order when asked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tl {

class Component;
class GameObject;

/// A small number per C++ type, the same in every world: a slot in per-type tables.
std::size_t newTypeSlot();
template <class T>
std::size_t typeSlot() {
    static const std::size_t slot = newTypeSlot();
    return slot;
}

class SceneIndex {
public:
    using IsA = bool (*)(const Component&);

    /// Joining twice or leaving what never joined does nothing.
    void join(Component& c);
    void leave(Component& c);
    void join(GameObject& o);
    void leave(GameObject& o);
    /// Moves an indexed object to another tag.
    void retag(GameObject& o, const std::string& oldTag);

    /// Calls fn for every member of the type a view (a typeSlot) stands for: the types isA accepts.
    /// fn must not make members join or leave.
    template <class F>
    void each(std::size_t view, IsA isA, F&& fn) {
        for (std::uint32_t b : viewOf(view, isA).buckets)
            for (Component* c : buckets_[b].members) fn(c);
    }
    /// The objects with this tag; empty when there are none.
    const std::vector<GameObject*>& tagged(std::string_view tag) const;


private:
    static constexpr signed char kUnknown = -1;
    struct Bucket {
        std::vector<Component*> members;
        std::vector<signed char> isA;  // per view: does this concrete type belong; kUnknown until seen
    };
    struct View {
        IsA isA = nullptr;
        std::vector<std::uint32_t> buckets;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    View& viewOf(std::size_t view, IsA isA);
    /// Tells the views that have not seen this bucket's type whether it belongs, from a member.
    void classify(std::uint32_t bucket, const Component& sample);
    void classify(std::uint32_t bucket, std::size_t view, const Component& sample);

    std::unordered_map<std::type_index, std::uint32_t> bucketOf_;
    std::vector<Bucket> buckets_;
    std::vector<View> views_;
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> tags_;
};

}  // namespace tl
