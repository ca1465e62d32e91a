#pragma once
// Timed sequences: C++20 coroutines that wait scaled seconds, a frame or a condition.
// A sequence belongs to the component that started it and stops for good when that
// component's object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tl {

/// What a suspended sequence waits for; read by the scheduler after each resume.
struct Wait {
    enum class Kind { None, Seconds, NextFrame, Until };
    Kind kind = Kind::None;
    double seconds = 0;              // relative on suspension, then absolute game time
    bool absolute = false;
    std::uint64_t frame = 0;         // for NextFrame: the frame it was suspended in
    std::function<bool()> condition; // for Until
};

/// The coroutine type of a timed sequence: `Sequence Blink() { ...; co_await waitSeconds(0.2f); }`.
class Sequence {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Sequence() { reset(); }

    explicit operator bool() const { return bool(handle_); }
    /// Hands the coroutine over to the scheduler, which destroys it.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Suspends for this many seconds of scaled game time (nothing passes while the time scale is 0).
inline detail::WaitAwaiter waitSeconds(float seconds) {
    Wait w;
    w.kind = Wait::Kind::Seconds;
    w.seconds = seconds;
    return {std::move(w)};
}

/// Suspends until the next frame.
inline detail::WaitAwaiter nextFrame() {
    Wait w;
    w.kind = Wait::Kind::NextFrame;
    return {std::move(w)};
}

/// Suspends until the condition holds; checked once a frame, also while the time scale is 0.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.condition = std::move(condition);
    return {std::move(w)};
}

}  // namespace tl
