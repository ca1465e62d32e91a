/*
 * Keeps delayed calls, timers and coroutine sequences in three vectors and runs what has come due
 * when runDue is called: calls first, then timers, then sequences. Code run from here may come
 * back in and add, cancel or stop entries, so cancelling or stopping sets a flag and the entry is
 * erased at a later point. Sequence entries own their coroutine frames, and sweep must not destroy
 * them while resuming_ is above zero.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tl {

namespace {
bool gone(const Ref<Component>& c) { return !c || c->gameObject().destroying(); }
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : running_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::invoke(Component& c, std::string_view op, float delay, float period) {
    // A negative delay counts as zero, and a period of zero or less makes a single call. order is
    // unique, which lets runDue find the entry again after the vector has changed.
    calls_.push_back({Ref<Component>(&c), &c, std::string(op), clock_.time() + std::max(0.0f, delay),
                      std::max(0.0f, period), nextOrder_++});
}

void Scheduler::cancelInvoke(const Component& c, std::string_view op) {
    // Only marks: runDue skips marked calls and erases them at the end of its call step.
    for (auto& call : calls_)
        if (call.key == &c && (op.empty() || call.op == op)) call.cancelled = true;
}

bool Scheduler::isInvoking(const Component& c, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.key == &c && !call.cancelled && (op.empty() || call.op == op);
    });
}

void Scheduler::after(GameObject& owner, float delay, std::function<void()> fn) {
    timers_.push_back({Ref<GameObject>(&owner), clock_.time() + std::max(0.0f, delay), std::move(fn)});
}

void Scheduler::start(Component& c, Sequence s) {
    if (!s) return;
    running_.push_back({Ref<Component>(&c), &c, s.release()});
    resume(running_.size() - 1);
}

void Scheduler::stopSequences(const Component& c) {
    for (auto& r : running_)
        if (r.key == &c) r.stopped = true;
    sweep();
}

std::size_t Scheduler::runningSequences() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.stopped; }));
}

void Scheduler::forget(const Component& c) { forget(std::vector<const Component*>{&c}); }

void Scheduler::forget(std::vector<const Component*> gone) {
    // Timers are left alone here; they check their own owner when runDue reaches them.
    if (calls_.empty() && running_.empty()) return;
    std::sort(gone.begin(), gone.end());
    auto isGone = [&](const Component* c) { return std::binary_search(gone.begin(), gone.end(), c); };
    std::erase_if(calls_, [&](const Call& call) { return isGone(call.key); });
    for (auto& r : running_)
        if (isGone(r.key)) r.stopped = true;
    sweep();
}

bool Scheduler::due(const Wait& w) const {
    switch (w.kind) {
        case Wait::Kind::None: return true;
        case Wait::Kind::Seconds: return clock_.time() >= w.seconds;
        case Wait::Kind::NextFrame: return clock_.frame() > w.frame;
        case Wait::Kind::Until: return !w.condition || w.condition();
    }
    return true;
}

void Scheduler::resume(std::size_t index) {
    Sequence::Handle h = running_[index].handle;
    ++resuming_;
    // Clear the old wait, so that what settle reads afterwards was set by this run.
    h.promise().wait = {};
    h.resume();
    --resuming_;
    // The vector may have grown while the sequence ran; find our entry again by index.
    Running& r = running_[index];
    // An exception ends only this sequence; it is logged and goes no further.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            logError(std::string("a timed sequence failed: ") + e.what());
        } catch (...) {
            logError("a timed sequence failed");
        }
        r.stopped = true;
    }
    if (h.done()) r.stopped = true;
    else settle(r);
}

void Scheduler::settle(Running& r) {
    Wait& w = r.handle.promise().wait;
    // Turns the relative wait into a deadline: waitSeconds(0.5f) reached at time 12 becomes 12.5.
    // The absolute flag keeps the clock from being added twice.
    if (w.kind == Wait::Kind::Seconds && !w.absolute) {
        w.seconds += clock_.time();
        w.absolute = true;
    } else if (w.kind == Wait::Kind::NextFrame) {
        w.frame = clock_.frame();
    }
}

void Scheduler::sweep() {
    if (resuming_ > 0) return;  // a sequence is on the stack; erase after it returns
    auto dead = std::remove_if(running_.begin(), running_.end(), [](Running& r) {
        if (!r.stopped) return false;
        r.handle.destroy();
        return true;
    });
    running_.erase(dead, running_.end());
}

void Scheduler::runDue() {
    const double now = clock_.time();

    // Delayed and repeating calls, earliest first; a call may add or cancel others.
    std::vector<std::pair<double, std::uint64_t>> dueCalls;
    for (auto& call : calls_)
        if (!call.cancelled && call.due <= now) dueCalls.emplace_back(call.due, call.order);
    // Ordered by time, then by creation: (1.0, 5), (1.0, 3) and (0.5, 9) run as 9, 3, 5.
    std::sort(dueCalls.begin(), dueCalls.end());
    for (auto [when, order] : dueCalls) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [order = order](const Call& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled || gone(it->target)) continue;
        // Copies, because the called operation may add calls and move the vector's storage.
        Ref<Component> target = it->target;
        const std::string op = it->op;
        // Updated before the call, so a one-shot operation that invokes itself adds a fresh entry,
        // and a repeating one that cancels itself stays cancelled. An entry runs at most once a
        // pass: due at 1.0 with period 0.25, at time 2.0 it moves to 1.25 and runs again in the
        // next pass.
        if (it->period > 0) it->due += it->period;
        else it->cancelled = true;
        Registry::call(*target, op);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.cancelled || gone(c.target); }),
                 calls_.end());

    // Engine timers.
    std::vector<std::function<void()>> fire;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](Timer& t) {
                                     if (!t.owner) return true;
                                     if (t.due > now) return false;
                                     // Moved out and run after the erase, because fn may call
                                     // after() and grow timers_.
                                     fire.push_back(std::move(t.fn));
                                     return true;
                                 }),
                  timers_.end());
    for (auto& fn : fire) fn();

    // Sequences whose wait is over; ones started meanwhile have already run to their first wait.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (running_[i].stopped) continue;
        if (!running_[i].owner) { running_[i].stopped = true; continue; }
        if (due(running_[i].handle.promise().wait)) resume(i);
    }
    sweep();
}

}  // namespace tl
