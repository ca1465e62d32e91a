#pragma once
// The Animator component: runs an AnimatorController on its object. Each per-frame step it
// enters the default state (the first time), takes at most one transition whose conditions
// hold, advances the state's clip by the frame time times `speed` and the state's speed, writes
// the clip's tracks and calls the events it passed. It stands still while the frame time is 0
// (time scale 0) unless `unscaledTime` is set, and while it is disabled or its object inactive;
// its state and parameters are kept meanwhile.
//
// A state whose pose holds (each track one key, its events done) and whose transitions wait only
// on parameters rests: until a parameter is set, a state played or the controller changed, its
// steps only count its time and put the pose back, so an idle sarcophagus costs a frame little.
//
// A `drawnOnly` animator, for loops that only change how things look (a torch's flicker), is not
// stepped at all: just before a frame is drawn it plays on to where its own clock has come
// (scaled or unscaled time, times its speed), so frames that draw nothing pay nothing. A speed
// changed between two drawn frames counts from the earlier one.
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
    /// Played only when a frame is drawn; for a controller without parameters, transitions or
    /// events whose tracks only change how things look (the validator refuses any other). One that is not such falls back to stepping, with a logged error.
    bool drawnOnly = false;
    /// Why a controller cannot play drawn only, naming the state, track or event; "" when it can.
    static std::string drawnOnlyProblem(const AnimatorController& c);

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
    void beforeDraw() override;
    bool stepsWhenDrawn() const override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    static void describe(TypeBuilder<Animator>& t);

private:
    struct Slot {
        std::optional<BoundTrack> track;
        bool reported = false;
    };

    bool sync();
    void bind();
    double clockTime() const;
    /// Plays on from seen_ to now.
    void catchUp(bool show);
    void step();
    int param(std::string_view name, ParamType type) const;
    double value(int index) const;
    void set(std::string_view name, ParamType type, double v);
    const AnimState& current() const;
    const Transition* pickTransition() const;
    bool passes(const Transition& t) const;
    bool steady() const;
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
    bool resting_ = false;  // steady() held after the last step, and nothing has changed since
    double seen_ = 0;     // drawn only: the clock time played up to
    const AnimatorController* checked_ = nullptr;  // the bound controller, once checked for drawing only
    bool unfit_ = false;                           // it cannot play drawn only
    std::vector<std::shared_ptr<const AnimatorController>> retired_;  // swapped out during a step
};

}  // namespace tl
