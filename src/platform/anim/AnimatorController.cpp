/*
 * Builds the state machine that animators share and refuses bad data while doing so. Each add
 * method runs its checks before it stores, so a call that throws std::invalid_argument leaves the
 * controller as it was. Names are looked up once, when a transition is added, and kept as indices;
 * these stay right because parameters and states are only ever appended. Hence parameters and
 * states must exist before the transitions that name them.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <stdexcept>

namespace tl {

namespace {

[[noreturn]] void fail(const std::string& why) { throw std::invalid_argument(why); }

// allowed() words this same table for error messages, so the two must change together.
bool fits(ParamType type, Compare op) {
    switch (type) {
        case ParamType::Bool: return op == Compare::Equals;
        case ParamType::Int: return op != Compare::Set;
        case ParamType::Float: return op == Compare::Greater || op == Compare::Less;
        case ParamType::Trigger: return op == Compare::Set;
    }
    return false;
}

const char* allowed(ParamType type) {
    switch (type) {
        case ParamType::Bool: return "equals";
        case ParamType::Int: return "equals, notEquals, greater or less";
        case ParamType::Float: return "greater or less";
        case ParamType::Trigger: return "no comparison";
    }
    return "?";
}

/// Bools and triggers hold 0 or 1, ints whole numbers.
void checkValue(const std::string& what, ParamType type, double v) {
    // NaN differs from both 0 and 1, so it is refused here too.
    if ((type == ParamType::Bool || type == ParamType::Trigger) && v != 0 && v != 1)
        fail(what + " is " + aParamType(type) + ": its value must be false or true");
    // 3.0 passes, 2.5 truncates to 2 and fails. Infinity equals its own truncation and is left for
    // the finite check below.
    if (type == ParamType::Int && std::trunc(v) != v) fail(what + " is an int: its value must be a whole number");
    if (!std::isfinite(v)) fail(what + ": the value must be a finite number");
}

}  // namespace

const char* paramTypeName(ParamType t) {
    switch (t) {
        case ParamType::Bool: return "bool";
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
        case ParamType::Trigger: return "trigger";
    }
    return "?";
}

std::string aParamType(ParamType t) { return std::string(t == ParamType::Int ? "an " : "a ") + paramTypeName(t); }

void AnimatorController::addParameter(std::string paramName, ParamType type, double value) {
    if (paramName.empty()) fail("a parameter needs a name");
    // Lookups return the first match, so a second parameter of the same name could never be
    // reached.
    if (parameterIndex(paramName) >= 0) fail("parameter \"" + paramName + "\" is declared twice");
    checkValue("parameter \"" + paramName + "\"", type, value);
    parameters_.push_back({std::move(paramName), type, value});
}

void AnimatorController::addState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float speed,
                                  std::optional<bool> loop) {
    if (stateName.empty()) fail("a state needs a name");
    if (stateName == kAny) fail("\"any\" names transitions from any state; a state cannot take it");
    if (stateIndex(stateName) >= 0) fail("state \"" + stateName + "\" is declared twice");
    // Written as a negation so that NaN, which fails every comparison, is refused as well. A speed
    // of 0 is valid.
    if (!(speed >= 0) || !std::isfinite(speed)) fail("state \"" + stateName + "\" needs a speed of 0 or more");
    // The first state gets index 0, which default_ already holds; that makes it the default
    // without further work.
    states_.push_back({std::move(stateName), std::move(clip), speed, loop, {}});
}

void AnimatorController::setDefaultState(std::string_view stateName) {
    const int i = stateIndex(stateName);
    if (i < 0) fail("no state \"" + std::string(stateName) + "\" to start in");
    default_ = i;
}

// Fills in c.index as it checks. It may run twice on one condition: the reader calls it to place
// errors, then addTransition resolves its own copy again.
void AnimatorController::check(Condition& c) const {
    c.index = parameterIndex(c.param);
    if (c.index < 0) fail("no parameter \"" + c.param + "\"");
    const ParamType type = parameters_[static_cast<std::size_t>(c.index)].type;
    if (!fits(type, c.op))
        fail("parameter \"" + c.param + "\" is " + aParamType(type) + ": it takes " + allowed(type));
    checkValue("parameter \"" + c.param + "\"", type, c.value);
}

void AnimatorController::addTransition(std::string_view from, std::string_view to, std::vector<Condition> when,
                                       std::optional<float> exitTime, bool toSelf) {
    const bool fromAny = from == kAny;
    const int source = fromAny ? -1 : stateIndex(from);
    if (!fromAny && source < 0) fail("no state \"" + std::string(from) + "\" to leave");
    const int target = stateIndex(to);
    if (target < 0) fail("no state \"" + std::string(to) + "\" to enter");
    // An exit time of 0 counts as given, so it passes without conditions.
    if (when.empty() && !exitTime) fail("a transition needs a condition or an exit time, or it would fire at once");
    if (exitTime && !(*exitTime >= 0)) fail("the exit time must be 0 or more");
    // All conditions are resolved before the transition is stored; one bad condition keeps the
    // whole transition out.
    for (Condition& c : when) check(c);
    Transition t{target, std::move(when), exitTime, toSelf};
    // Here source is -1, which is no index into states_, so this case must be taken first.
    if (fromAny) any_.push_back(std::move(t));
    else states_[static_cast<std::size_t>(source)].out.push_back(std::move(t));
}

int AnimatorController::parameterIndex(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == paramName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

}  // namespace tl
