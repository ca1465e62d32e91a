#pragma once
// An animation state machine: named parameters with defaults, states that play clips, and
// transitions (from one state or from any state) that snap to another state when their
// conditions hold. Built by the loader or in code, then shared read-only by every Animator.
//
// Building throws std::invalid_argument on a bad name or condition; add parameters and states
// before the transitions that use them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace tl {

enum class ParamType { Bool, Int, Float, Trigger };
const char* paramTypeName(ParamType t);
/// "a bool", "an int", "a float", "a trigger": for messages.
std::string aParamType(ParamType t);

/// A parameter and its starting value (bools and triggers: 0 or 1).
struct Parameter {
    std::string name;
    ParamType type = ParamType::Bool;
    double value = 0;
};

enum class Compare { Equals, NotEquals, Greater, Less, Set };

/// One test of a transition. Bools take Equals; ints all but Set; floats Greater and Less;
/// triggers only Set (and a transition that fires consumes them).
struct Condition {
    std::string param;
    Compare op = Compare::Set;
    double value = 0;
    int index = -1;  // the parameter's index, filled in when the transition is added

    explicit Condition(std::string p, Compare o = Compare::Set, double v = 0) : param(std::move(p)), op(o), value(v) {}
    static Condition set(std::string trigger) { return Condition(std::move(trigger)); }
    static Condition equals(std::string p, double v) { return Condition(std::move(p), Compare::Equals, v); }
    static Condition notEquals(std::string p, double v) { return Condition(std::move(p), Compare::NotEquals, v); }
    static Condition greater(std::string p, double v) { return Condition(std::move(p), Compare::Greater, v); }
    static Condition less(std::string p, double v) { return Condition(std::move(p), Compare::Less, v); }
};

/// A transition as stored: state indices and resolved conditions.
struct Transition {
    int to = 0;
    std::vector<Condition> when;
    std::optional<float> exitTime;
    bool toSelf = false;
};

/// A state: a clip (or none) played at a speed; `loop` overrides the clip's loop flag.
struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    std::optional<bool> loop;
    std::vector<Transition> out;  // filled by addTransition

    /// The clip's length in seconds; 0 without a clip.
    float length() const { return clip ? clip->length : 0; }
    /// Whether playback wraps around; a clip of length 0 never does.
    bool loops() const { return length() > 0 && loop.value_or(clip->loop); }
};

class AnimatorController {
public:
    /// The `from` of transitions that leave any state; no state may take this name.
    static constexpr const char* kAny = "any";

    std::string name;

    void addParameter(std::string paramName, ParamType type, double value = 0);
    /// Adds a state playing clip (or nothing) at speed; loop, when given, overrides the clip's
    /// flag. The first state added is the default until setDefaultState.
    void addState(std::string stateName, std::shared_ptr<const AnimationClip> clip = {}, float speed = 1,
                  std::optional<bool> loop = {});
    void setDefaultState(std::string_view stateName);
    /// Adds a transition `from` a state or kAny. It fires when every condition holds and, with an
    /// exit time, once the state's normalized time reached it (1 = the clip's end); it needs at
    /// least one of the two. From any state it does not restart the current state unless toSelf.
    void addTransition(std::string_view from, std::string_view to, std::vector<Condition> when,
                       std::optional<float> exitTime = {}, bool toSelf = false);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<Transition>& anyState() const { return any_; }
    int defaultState() const { return default_; }
    /// Index of a parameter or state, or -1.
    int parameterIndex(std::string_view paramName) const;
    int stateIndex(std::string_view stateName) const;

    /// Resolves a condition's parameter and checks that the comparison and value fit its type.
    void check(Condition& c) const;

private:

    std::vector<Parameter> parameters_;
    std::vector<AnimState> states_;
    std::vector<Transition> any_;
    int default_ = 0;
};

template <>
struct AssetKind<AnimatorController> {
    static constexpr const char* name = "animator";
};

}  // namespace tl
