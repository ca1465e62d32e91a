#pragma once
// The Animator component: runs an AnimatorController on its object. Each per-frame step it
// enters the default state (the first time), takes at most one transition whose conditions
// hold, advances the state's clip by the frame time times `speed` and the state's speed, writes
// the clip's tracks and calls the events it passed. It stands still while the frame time is 0
// (time scale 0) unless `unscaledTime` is set, and while it is disabled or its object inactive;
// its state and parameters are kept meanwhile.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/BoundTrack.h"
#include "platform/core/Component.h"

namespace tl {

class Animator : public Component {
public:
    /// The state machine; set by scene data. Changing it starts over with its defaults.
    std::shared_ptr<const AnimatorController> controller;
    /// Playback speed of every state; 0 freezes the clips (transitions still run).
    float speed = 1;
    /// Step with real frame time, so that menus animate while the game is paused.
    bool unscaledTime = false;

    // Parameters. An unknown name, or one of another type, is logged with the object's path.
    void setBool(std::string_view param, bool value);
    bool getBool(std::string_view param) const;
    void setInteger(std::string_view param, int value);
    int getInteger(std::string_view param) const;
    void setFloat(std::string_view param, float value);
    float getFloat(std::string_view param) const;
    /// A trigger stays set until a transition that tests it fires, or resetTrigger.
    void setTrigger(std::string_view param);
    void resetTrigger(std::string_view param);

    /// Enters a state now, from its start.
    void play(std::string_view state);
    /// The current state's name; empty before the first step.
    const std::string& stateName() const;
    /// Seconds played in the current state over its clip's length; past 1 once the clip has
    /// ended (or looped); 1 for a state without a clip.
    double normalizedTime() const;

    void update() override;
    static void describe(TypeBuilder<Animator>& t);

private:
    struct Slot {
        std::optional<BoundTrack> track;
        bool reported = false;
    };

    bool sync();
    void step();
    int param(std::string_view name, ParamType type) const;
    double value(int index) const;
    void set(std::string_view name, ParamType type, double v);
    const AnimState& current() const;
    const Transition* pickTransition() const;
    bool passes(const Transition& t) const;
    void take(const Transition& t);
    void enter(int state);
    void advance(double seconds);
    void pose() const;
    void fireEvents(double from, double to);
    bool fire(const AnimationEvent& e, std::uint64_t entry);

    std::shared_ptr<const AnimatorController> bound_;  // the controller values_ and slots_ belong to
    std::vector<double> values_;
    std::vector<std::vector<Slot>> slots_;  // per state, per clip track
    int state_ = -1;
    double time_ = 0;        // seconds into the state, unwrapped across loops
    bool endPassed_ = false; // a clip that does not loop has fired its end events
    std::uint64_t entries_ = 0;
    bool stepping_ = false;
    std::vector<std::shared_ptr<const AnimatorController>> retired_;  // swapped out during a step
};

}  // namespace tl
