#pragma once
// A track bound to the live object (and component) it drives under an animator's object.
#include <optional>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"

namespace tl {

class BoundTrack {
public:
    /// Finds the track's target under root; nullopt, with the reason in error, when it is missing
    /// or its keys do not fit it. The track must outlive the binding (the clip is shared).
    static std::optional<BoundTrack> bind(const Track& track, GameObject& root, std::string& error);

    /// False once the target object or component is destroyed; the animator binds again.
    bool alive() const;
    /// Writes the track's value at clip time t into its target.
    void apply(float t) const;
    /// Writes the track's first key, what a single-key track holds at any time.
    void hold() const { write(track_->keys.front().value); }

private:
    BoundTrack(const Track& track, const TargetInfo& info) : track_(&track), info_(info) {}
    void write(const KeyValue& v) const;

    const Track* track_;
    TargetInfo info_;
    Ref<GameObject> object_;
    Ref<Component> component_;
    void* at_ = nullptr;  // Field, Transform: the whole value written
    mutable std::size_t cursor_ = 0;  // where the last key search ended
};

}  // namespace tl
