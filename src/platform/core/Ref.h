#pragma once
// Weak references to scene objects and components: a reference to something destroyed reads empty.
#include <cstddef>
#include <memory>

namespace tl {

class Trackable;

/// Shared by a trackable thing and every reference to it; cleared when the thing is destroyed.
struct Liveness {
    Trackable* target = nullptr;
};

/// Base of everything a Ref can point at. Not copyable: a copy would be another thing.
class Trackable {
public:
    Trackable() : life_(std::make_shared<Liveness>(Liveness{this})) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->target = nullptr; }
    const std::shared_ptr<Liveness>& liveness() const { return life_; }

private:
    std::shared_ptr<Liveness> life_;
};

/// A weak reference; T is GameObject or a component type. Cheap to copy, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->liveness() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return static_cast<T*>(raw()); }
    /// The target as a trackable; usable where T is only declared.
    Trackable* raw() const { return life_ ? life_->target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return raw() == o.raw(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); }

private:
    std::shared_ptr<Liveness> life_;
};

}  // namespace tl
