/*
 * Builds an AnimatorController from JSON in a fixed order: parameters, states, the default state,
 * then transitions, because each later part refers to earlier ones by name. The controller
 * enforces its own rules by throwing std::invalid_argument, and guarded() turns that into an error
 * at the node being read. Some names are looked up here first, so that the error lands on the
 * exact node and lists the names that exist.
 */
#include "platform/anim/ControllerReader.h"

#include <stdexcept>

#include "platform/anim/ClipReader.h"

namespace tl::animjson {

namespace {

/// Runs a build step; a rule the controller enforces becomes an error at node n.
template <class F>
void guarded(const Node& n, F&& build) {
    // Other exceptions pass through unchanged. The step runs before guarded() returns, so lambdas
    // may capture locals by reference and move from them.
    try {
        build();
    } catch (const std::invalid_argument& e) {
        n.fail(e.what());
    }
}

// Works for parameters and states alike, as both have a name: two states give "idle, walk", an
// empty list gives "none".
template <class Names>
std::string list(const Names& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + i.name;
    return out.empty() ? "none" : out;
}

ParamType readType(const Node& n) {
    const std::string t = n.text();
    if (t == "bool") return ParamType::Bool;
    if (t == "int") return ParamType::Int;
    if (t == "float") return ParamType::Float;
    if (t == "trigger") return ParamType::Trigger;
    n.fail("expected bool, int, float or trigger, found \"" + t + "\"");
}

/// A parameter value as its type takes it: true/false, a whole number, or any number.
double readParamValue(const Node& n, ParamType type) {
    // Every type travels as a double, the form the controller stores: true becomes 1, false 0.
    switch (type) {
        case ParamType::Bool: return n.boolean() ? 1 : 0;
        case ParamType::Int: return n.integer();
        case ParamType::Float: return n.number();
        // Reached by a trigger with a "default" and by a condition that compares a trigger, so
        // both are refused here.
        case ParamType::Trigger: n.fail("a trigger takes no value");
    }
    return 0;
}

void readParameter(const Node& n, AnimatorController& c) {
    n.object({"name", "type", "default"});
    const std::string name = n["name"].text();
    const ParamType type = readType(n["type"]);
    const double value = n.optional("default") ? readParamValue(n["default"], type) : 0;
    guarded(n, [&] { c.addParameter(name, type, value); });
}

void readState(const Node& n, AnimatorController& c, const AssetResolver& resolver) {
    n.object({"name", "clip", "speed", "loop"});
    const std::string name = n["name"].text();
    std::shared_ptr<const AnimationClip> clip;
    if (auto in = n.optional("clip")) {
        if (in->json().is_object()) {
            // An inline clip has no name of its own: state "open" of controller "door" gets
            // "door/open".
            clip = readClip(*in, c.name + "/" + name, resolver);
        } else {
            const std::string clipName = in->text();
            auto found = resolver ? resolver(AssetKind<AnimationClip>::name, clipName) : nullptr;
            if (!found) in->fail("no animation named \"" + clipName + "\"");
            // The cast is unchecked: for this asset kind the resolver must return an
            // AnimationClip.
            clip = std::static_pointer_cast<const AnimationClip>(found);
        }
    }
    const float speed = n.optional("speed") ? n["speed"].number() : 1.0f;
    // Left empty when absent, so the clip's own flag decides; an explicit false stops a looping
    // clip from looping in this state.
    std::optional<bool> loop;
    if (auto l = n.optional("loop")) loop = l->boolean();
    guarded(n, [&] { c.addState(name, std::move(clip), speed, loop); });
}

Condition readCondition(const Node& n, const AnimatorController& c) {
    n.object({"if", "equals", "notEquals", "greater", "less"});
    const Node which = n["if"];
    Condition cond(which.text());
    // The type must be known before the comparison is read, since it decides which values are
    // accepted.
    const int index = c.parameterIndex(cond.param);
    if (index < 0) which.fail("no parameter \"" + cond.param + "\" (parameters: " + list(c.parameters()) + ")");
    const ParamType type = c.parameters()[static_cast<std::size_t>(index)].type;

    static constexpr std::pair<const char*, Compare> ops[] = {
        {"equals", Compare::Equals}, {"notEquals", Compare::NotEquals}, {"greater", Compare::Greater}, {"less", Compare::Less}};
    int found = 0;
    // All four keys are tried, so that a condition with both "greater" and "less" is reported
    // rather than half used. A range takes two conditions on the same parameter.
    for (auto [key, op] : ops)
        if (auto v = n.optional(key)) {
            ++found;
            cond.op = op;
            cond.value = readParamValue(*v, type);
        }
    if (found > 1) n.fail("expected one comparison, found " + std::to_string(found));
    // A trigger without a comparison keeps Compare::Set from the constructor, the one operation it
    // takes.
    if (found == 0 && type != ParamType::Trigger)
        n.fail(std::string("parameter \"") + cond.param + "\" is " + aParamType(type) + ": give a comparison");
    // Catches a comparison the type does not take, such as "greater" on a bool, and reports it at
    // this condition instead of at the whole transition.
    guarded(n, [&] { c.check(cond); });
    return cond;
}

void readTransition(const Node& n, AnimatorController& c) {
    n.object({"from", "to", "when", "exitTime", "toSelf"});
    const std::string from = n["from"].text();
    const std::string to = n["to"].text();
    if (from != AnimatorController::kAny && c.stateIndex(from) < 0)
        n["from"].fail("no state \"" + from + "\" (states: " + list(c.states()) + ", or \"any\")");
    if (c.stateIndex(to) < 0) n["to"].fail("no state \"" + to + "\" (states: " + list(c.states()) + ")");
    std::vector<Condition> when;
    if (auto conds = n.optional("when"))
        for (const Node& cond : conds->items()) when.push_back(readCondition(cond, c));
    std::optional<float> exitTime;
    if (auto exit = n.optional("exitTime")) exitTime = exit->number();
    const bool toSelf = n.optional("toSelf") ? n["toSelf"].boolean() : false;
    // What is left for the controller to refuse is a negative exit time, or neither conditions nor
    // exit time; an empty "when" list counts as no conditions.
    guarded(n, [&] { c.addTransition(from, to, std::move(when), exitTime, toSelf); });
}

}  // namespace

std::shared_ptr<AnimatorController> readController(const Node& n, std::string name, const AssetResolver& resolver) {
    n.object({"parameters", "states", "default", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    // Set before the states are read, because inline clips take their names from it.
    c->name = std::move(name);
    if (auto params = n.optional("parameters"))
        for (const Node& p : params->items()) readParameter(p, *c);
    const std::vector<Node> states = n["states"].items();
    // The default state is index 0 unless set, so a controller without states would start in one
    // that does not exist.
    if (states.empty()) n["states"].fail("expected at least one state");
    for (const Node& s : states) readState(s, *c, resolver);
    if (auto def = n.optional("default")) {
        const std::string stateName = def->text();
        guarded(*def, [&] { c->setDefaultState(stateName); });
    }
    // Comes last, so a transition may lead to any state, whatever the order in the list.
    if (auto transitions = n.optional("transitions"))
        for (const Node& t : transitions->items()) readTransition(t, *c);
    return c;
}

}  // namespace tl::animjson
