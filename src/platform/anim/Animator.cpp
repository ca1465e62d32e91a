#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

namespace {
const std::string kNoState;
}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("unscaledTime", &Animator::unscaledTime);
    t.field("drawnOnly", &Animator::drawnOnly);
}

std::string Animator::drawnOnlyProblem(const AnimatorController& c) {
    const std::string of = "controller \"" + c.name + "\"";
    if (!c.parameters().empty()) return of + " has parameter \"" + c.parameters().front().name + "\"";
    if (!c.anyState().empty()) return of + " has a transition from any state";
    for (const AnimState& s : c.states()) {
        const std::string state = of + ", state \"" + s.name + "\"";
        if (!s.out.empty()) return state + " has a transition";
        if (!s.clip) continue;
        if (!s.clip->events.empty()) return state + " calls " + s.clip->events.front().op;
        for (const Track& t : s.clip->tracks) {
            std::string error;
            const auto info = resolveTarget(t.target, error);
            if (!info) return state + ", track " + t.target.describe() + ": " + error;
            if (info->sink != TargetInfo::Sink::Field || !info->field->looks)
                return state + ", track " + t.target.describe() + ": changes more than how things look";
        }
    }
    return {};
}

bool Animator::sync() {
    if (controller != bound_) bind();
    if (drawnOnly && bound_ && checked_ != bound_.get()) {
        checked_ = bound_.get();
        const std::string why = drawnOnlyProblem(*bound_);
        unfit_ = !why.empty();
        // Game logic must never wait for a drawn frame: such an animator steps like any other.
        if (unfit_) logError("animator on \"" + gameObject().path() + "\" cannot be drawn only: " + why);
    }
    return bound_ != nullptr;
}

void Animator::bind() {
    // A step under way still reads the old controller's clips: it is let go when the step ends.
    if (stepping_ && bound_) retired_.push_back(std::move(bound_));
    bound_ = controller;
    checked_ = nullptr;
    resting_ = false;
    state_ = -1;
    time_ = 0;
    ++entries_;  // whatever was firing belongs to the old controller
    values_.clear();
    slots_.clear();
    if (!bound_) return;
    for (const Parameter& p : bound_->parameters()) values_.push_back(p.value);
    for (const AnimState& s : bound_->states()) slots_.emplace_back(s.clip ? s.clip->tracks.size() : 0);
}

bool Animator::stepsWhenDrawn() const { return drawnOnly && bound_ && checked_ == bound_.get() && !unfit_; }

double Animator::clockTime() const {
    const FrameClock& clock = world().clock();
    return unscaledTime ? clock.unscaledTime() : clock.time();
}

// ---- parameters ----

int Animator::param(std::string_view name, ParamType type) const {
    // Set every frame by some components: the message is only put together when there is one.
    const auto where = [&] { return "animator on \"" + gameObject().path() + "\""; };
    if (!controller) {
        logError(where() + " has no controller for parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const int i = controller->parameterIndex(name);
    if (i < 0) {
        logError(where() + ": controller \"" + controller->name + "\" has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const ParamType actual = controller->parameters()[static_cast<std::size_t>(i)].type;
    if (actual != type) {
        logError(where() + ": parameter \"" + std::string(name) + "\" is " + aParamType(actual) + ", not " +
                 aParamType(type));
        return -1;
    }
    return i;
}

double Animator::value(int i) const {
    const auto at = static_cast<std::size_t>(i);
    return controller == bound_ ? values_[at] : controller->parameters()[at].value;
}

void Animator::set(std::string_view name, ParamType type, double v) {
    const int i = param(name, type);
    if (i < 0) return;
    sync();
    double& held = values_[static_cast<std::size_t>(i)];
    if (held == v) return;  // set every frame by some components: the same value changes nothing
    held = v;
    resting_ = false;  // a transition may now hold
}

void Animator::setBool(std::string_view p, bool v) { set(p, ParamType::Bool, v ? 1 : 0); }
void Animator::setInteger(std::string_view p, int v) { set(p, ParamType::Int, v); }
void Animator::setFloat(std::string_view p, float v) { set(p, ParamType::Float, v); }
void Animator::setTrigger(std::string_view p) { set(p, ParamType::Trigger, 1); }
void Animator::resetTrigger(std::string_view p) { set(p, ParamType::Trigger, 0); }

bool Animator::getBool(std::string_view p) const {
    const int i = param(p, ParamType::Bool);
    return i >= 0 && value(i) != 0;
}

int Animator::getInteger(std::string_view p) const {
    const int i = param(p, ParamType::Int);
    return i >= 0 ? static_cast<int>(value(i)) : 0;
}

float Animator::getFloat(std::string_view p) const {
    const int i = param(p, ParamType::Float);
    return i >= 0 ? static_cast<float>(value(i)) : 0.0f;
}

// ---- states ----

void Animator::play(std::string_view state) {
    const int i = sync() ? bound_->stateIndex(state) : -1;
    if (i < 0) {
        logError("animator on \"" + gameObject().path() + "\": no state \"" + std::string(state) + "\" to play");
        return;
    }
    seen_ = clockTime();  // drawn only: the state starts now, not at the last drawn frame
    enter(i);
}

const std::string& Animator::stateName() const {
    return state_ >= 0 && controller == bound_ ? current().name : kNoState;
}

double Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    const double length = current().length();
    return length > 0 ? time_ / length : 1.0;
}

const AnimState& Animator::current() const { return bound_->states()[static_cast<std::size_t>(state_)]; }

void Animator::start() {
    // Stepped, it would play the frame it starts in: so does a drawn-only one.
    const FrameClock& clock = world().clock();
    seen_ = clockTime() - (unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void Animator::onEnable() {
    seen_ = clockTime();
    resting_ = false;  // enabled again, it puts its pose back
    if (!drawnOnly) return;
    sync();
    refreshSteps();
}

void Animator::onDisable() {
    if (stepsWhenDrawn()) catchUp(false);
}

void Animator::beforeDraw() {
    sync();
    if (!stepsWhenDrawn()) return refreshSteps();  // switched off, or not fit for it after all
    catchUp(true);
}

void Animator::catchUp(bool show) {
    const double now = clockTime();
    const double elapsed = now - seen_;
    seen_ = now;
    if (!sync() || bound_->states().empty() || !stepsWhenDrawn()) return;
    if (state_ < 0) {
        if (!show) return;
        enter(bound_->defaultState());
    }
    if (elapsed <= 0) return;
    const double seconds = elapsed * std::max(0.0f, speed) * current().speed;
    if (show) advance(seconds);
    else time_ += seconds;
}

void Animator::update() {
    if (!sync() || bound_->states().empty()) return;
    if (stepsWhenDrawn()) return refreshSteps();  // switched on while live
    // Events, and callbacks of what the tracks switch, may swap the controller mid-step.
    stepping_ = true;
    step();
    stepping_ = false;
    retired_.clear();
}

void Animator::step() {
    const AnimatorController* bound = bound_.get();
    const FrameClock& clock = world().clock();
    const float dt = unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    if (state_ < 0) enter(bound_->defaultState());
    if (dt <= 0 || bound != bound_.get()) return;
    const auto played = [&] { return static_cast<double>(dt) * std::max(0.0f, speed) * current().speed; };
    if (resting_) {
        time_ += played();
        // What another writer changed meanwhile is put back, as on every step; a steady state's
        // tracks have a single key each.
        for (const Slot& slot : slots_[static_cast<std::size_t>(state_)])
            if (slot.track && slot.track->alive()) slot.track->hold();
        return;
    }
    const Transition* t = pickTransition();
    if (t) take(*t);
    if (bound != bound_.get() || state_ < 0) return;
    advance(played());
    // Events may have swapped the controller or entered another state: judge what is there now.
    resting_ = !t && bound == bound_.get() && state_ >= 0 && steady();
}

// Stepping again would write the same pose and fire nothing, and no transition can hold before a
// parameter changes.
bool Animator::steady() const {
    const AnimState& s = current();
    if (s.clip) {
        for (const Track& t : s.clip->tracks)
            if (t.keys.size() > 1) return false;
        if (!s.clip->events.empty() && (s.loops() || !endPassed_)) return false;
    }
    const auto timed = [](const Transition& t) { return t.exitTime.has_value(); };
    return std::none_of(bound_->anyState().begin(), bound_->anyState().end(), timed) &&
           std::none_of(s.out.begin(), s.out.end(), timed);
}

const Transition* Animator::pickTransition() const {
    for (const Transition& t : bound_->anyState())
        if ((t.toSelf || t.to != state_) && passes(t)) return &t;
    for (const Transition& t : current().out)
        if (passes(t)) return &t;
    return nullptr;
}

bool Animator::passes(const Transition& t) const {
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    return std::all_of(t.when.begin(), t.when.end(), [&](const Condition& c) {
        const double v = values_[static_cast<std::size_t>(c.index)];
        switch (c.op) {
            case Compare::Set: return v != 0;
            case Compare::Equals: return v == c.value;
            case Compare::NotEquals: return v != c.value;
            case Compare::Greater: return v > c.value;
            case Compare::Less: return v < c.value;
        }
        return false;
    });
}

void Animator::take(const Transition& t) {
    for (const Condition& c : t.when)
        if (bound_->parameters()[static_cast<std::size_t>(c.index)].type == ParamType::Trigger)
            values_[static_cast<std::size_t>(c.index)] = 0;
    enter(t.to);
}

void Animator::enter(int state) {
    state_ = state;
    resting_ = false;
    time_ = 0;
    endPassed_ = false;
    ++entries_;
    const AnimState& s = current();
    auto& slots = slots_[static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (slot.track && slot.track->alive()) continue;
        std::string error;
        slot.track = BoundTrack::bind(s.clip->tracks[i], gameObject(), error);
        if (!slot.track && !slot.reported) {
            slot.reported = true;  // once per animator: a missing part is a data fault, not news each entry
            logError("animator on \"" + gameObject().path() + "\", state \"" + s.name + "\", clip \"" + s.clip->name +
                     "\", track " + s.clip->tracks[i].target.describe() + ": " + error);
        }
    }
    pose();
}

// ---- playback ----

void Animator::advance(double seconds) {
    const double from = time_;
    time_ += seconds;
    pose();
    if (seconds > 0) fireEvents(from, time_);
}

void Animator::pose() const {
    const AnimState& s = current();
    if (!s.clip) return;
    const double length = s.length();
    const double t = s.loops() ? std::fmod(time_, length) : std::min(time_, length);
    for (const Slot& slot : slots_[static_cast<std::size_t>(state_)])
        if (slot.track && slot.track->alive()) slot.track->apply(static_cast<float>(t));
}

void Animator::fireEvents(double from, double to) {
    const AnimState& s = current();
    if (!s.clip || s.clip->events.empty()) return;
    const auto& events = s.clip->events;
    const double length = s.length();
    const std::uint64_t entry = entries_;
    if (s.loops()) {
        // Pass k plays event e at k * length + e.time; [from, to) holds each such moment once.
        const double last = std::floor(to / length);
        for (double k = std::max(0.0, std::floor(from / length) - 1); k <= last; ++k)
            for (const AnimationEvent& e : events) {
                const double at = k * length + e.time;
                if (at >= from && at < to && !fire(e, entry)) return;
            }
        return;
    }
    const bool reachesEnd = !endPassed_ && to >= length;
    if (reachesEnd) endPassed_ = true;
    for (const AnimationEvent& e : events) {
        const bool due = e.time < length ? e.time >= from && e.time < to : reachesEnd;
        if (due && !fire(e, entry)) return;
    }
}

bool Animator::fire(const AnimationEvent& e, std::uint64_t entry) {
    Ref<Component> self(this);
    GameObject& o = gameObject();
    Component* target = nullptr;
    for (Component* c : o.getComponents<Component>())
        if (const TypeInfo* t = c->type(); t && t->operation(e.op)) {
            target = c;
            break;
        }
    if (target) Registry::call(*target, e.op, e.arg);
    else
        logError("animation event " + e.op + " of clip \"" + current().clip->name + "\": no component on \"" +
                 o.path() + "\" has that operation");
    // The call may have changed state, the controller, or switched this animator off: stop there.
    return self && entries_ == entry && isActiveAndEnabled();
}

}  // namespace tl
