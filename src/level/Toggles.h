#pragma once
// Small helpers for level data references that may be unset: the panels and messages a level
// shows, and the animators that open them. An unset reference is simply passed over.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace tl {

/// Activates or deactivates the object, if there is one.
inline void setActive(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

/// Sets the animator's bool "Open", if there is an animator.
inline void setOpen(const Ref<Animator>& a, bool open) {
    if (a) a->setBool("Open", open);
}

}  // namespace tl
