#pragma once
// Delayed and repeating calls by operation name, engine timers, and running timed sequences.
// Everything here counts scaled game time from the frame clock and runs once a frame, after
// the per-frame steps.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Sequence.h"

namespace tl {

class Component;
class GameObject;

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls operation op of c after delay seconds, then every period seconds if period > 0.
    void invoke(Component& c, std::string_view op, float delay, float period = 0);
    /// Cancels c's pending calls of op, or all of them when op is empty.
    void cancelInvoke(const Component& c, std::string_view op = {});
    bool isInvoking(const Component& c, std::string_view op) const;

    /// Runs fn after delay seconds unless owner is gone by then.
    void after(GameObject& owner, float delay, std::function<void()> fn);

    /// Takes a sequence started by c, runs it to its first wait, and keeps it until it ends.
    void start(Component& c, Sequence s);
    /// Stops c's sequences for good (deactivation, destruction).
    void stopSequences(const Component& c);
    std::size_t runningSequences() const;

    /// Forgets everything that belongs to c; its object is being destroyed.
    void forget(const Component& c);
    /// The same for many at once, in one pass (a scene being destroyed).
    void forget(std::vector<const Component*> gone);

    /// Runs every call, timer and sequence that is due; called once a frame.
    void runDue();

private:
    struct Call {
        Ref<Component> target;
        const Component* key;
        std::string op;
        double due;
        float period;
        std::uint64_t order;
        bool cancelled = false;
    };
    struct Timer {
        Ref<GameObject> owner;
        double due;
        std::function<void()> fn;
    };
    struct Running {
        Ref<Component> owner;
        const Component* key;
        Sequence::Handle handle;
        bool stopped = false;
    };
    bool due(const Wait& w) const;
    void resume(std::size_t index);
    void settle(Running& r);
    void sweep();

    const FrameClock& clock_;
    std::vector<Call> calls_;
    std::vector<Timer> timers_;
    std::vector<Running> running_;
    std::uint64_t nextOrder_ = 0;
    int resuming_ = 0;
};

}  // namespace tl
