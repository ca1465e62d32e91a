/*
 * Keeps active components in one bucket per concrete type and objects in one list per tag. Each
 * member remembers its slot in its list, so leaving needs no search. A view lists the buckets
 * whose type passes its isA test; that test runs once per pair of view and bucket, on a sample
 * member, and the answer is kept.
 */
#include "platform/core/SceneIndex.h"

#include <atomic>

#include "platform/core/GameObject.h"

namespace tl {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
constexpr std::uint32_t kNoBucket = static_cast<std::uint32_t>(-1);

// Out by swapping the last member in: the one moved learns its new slot.
template <class T>
void swapOut(std::vector<T*>& list, std::size_t& slot, std::size_t T::*slotOf) {
    // Taking A from {A, B, C} leaves {C, B}, with C's slot now 0. The slot passed in belongs to
    // the leaving member, so it is cleared last: when that member is itself the last one, the line
    // writing the moved slot would otherwise leave it looking indexed.
    T* last = list.back();
    list[slot] = last;
    last->*slotOf = slot;
    list.pop_back();
    slot = kNoSlot;
}
}  // namespace

std::size_t newTypeSlot() {
    // Atomic, so two types first used on different threads cannot get the same number.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void SceneIndex::join(Component& c) {
    if (c.indexSlot_ != kNoSlot) return;
    if (c.bucket_ == kNoBucket) {
        // typeid gives the concrete type behind the reference. The bucket number is then kept in
        // the component, and rejoining skips this map.
        auto [it, made] = bucketOf_.try_emplace(std::type_index(typeid(c)), static_cast<std::uint32_t>(buckets_.size()));
        if (made) buckets_.emplace_back();
        c.bucket_ = it->second;
    }
    Bucket& b = buckets_[c.bucket_];
    c.indexSlot_ = b.members.size();
    b.members.push_back(&c);
    // Only a bucket's first member may find views that have not seen its type yet.
    if (b.members.size() == 1) classify(c.bucket_, c);
}

void SceneIndex::leave(Component& c) {
    if (c.indexSlot_ == kNoSlot) return;
    swapOut(buckets_[c.bucket_].members, c.indexSlot_, &Component::indexSlot_);
}

void SceneIndex::join(GameObject& o) {
    if (o.tagSlot_ != kNoSlot) return;
    auto& list = tags_[o.tag_];
    o.tagSlot_ = list.size();
    list.push_back(&o);
}

void SceneIndex::leave(GameObject& o) {
    if (o.tagSlot_ == kNoSlot) return;
    swapOut(tags_.find(o.tag_)->second, o.tagSlot_, &GameObject::tagSlot_);
}

void SceneIndex::retag(GameObject& o, const std::string& oldTag) {
    if (o.tagSlot_ == kNoSlot) return;
    // The object already carries its new tag, so the old list has to be found by oldTag. swapOut
    // clears the slot, without which join would return at once.
    swapOut(tags_.find(oldTag)->second, o.tagSlot_, &GameObject::tagSlot_);
    join(o);
}

const std::vector<GameObject*>& SceneIndex::tagged(std::string_view tag) const {
    // Gives the returned reference something lasting to point at when the tag is unknown.
    static const std::vector<GameObject*> none;
    auto it = tags_.find(tag);
    return it == tags_.end() ? none : it->second;
}

SceneIndex::View& SceneIndex::viewOf(std::size_t view, IsA isA) {
    if (view >= views_.size()) views_.resize(view + 1);
    View& v = views_[view];
    // A set isA marks a view already built, so later calls skip the scan of buckets.
    if (v.isA) return v;
    v.isA = isA;
    // Types with members now are told at once; the others when their next member joins.
    for (std::uint32_t b = 0; b < buckets_.size(); ++b)
        if (!buckets_[b].members.empty()) classify(b, view, *buckets_[b].members.front());
    return v;
}

void SceneIndex::classify(std::uint32_t bucket, const Component& sample) {
    for (std::size_t v = 0; v < views_.size(); ++v)
        if (views_[v].isA) classify(bucket, v, sample);
}

void SceneIndex::classify(std::uint32_t bucket, std::size_t view, const Component& sample) {
    Bucket& b = buckets_[bucket];
    if (b.isA.size() <= view) b.isA.resize(view + 1, kUnknown);
    // A bucket can empty and fill again, which brings it back here; without this check the view
    // would list it twice and visit its members twice.
    if (b.isA[view] != kUnknown) return;
    const bool belongs = views_[view].isA(sample);
    b.isA[view] = belongs ? 1 : 0;
    if (belongs) views_[view].buckets.push_back(bucket);
}

}  // namespace tl
