/*
 * Runs a state machine that plays one clip per state on the animator's object. Public calls first
 * go through Bind, which picks up a changed controller and resets parameters and state. Each
 * Advance moves the state's time, applies the pose, fires the clip's events and then takes at most
 * one transition. Events can call back into the animator or remove it, so stateChanges_ and a Ref
 * to itself tell Advance whether it may go on. fresh_ marks a state not yet stepped, whose events
 * and exit times at the very start still count.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Kind = AnimatorParameter::Kind;
using Mode = AnimatorCondition::Mode;

// Stands in for the length of a state with no clip or a clip of no length, so dividing by
// StateLength never divides by zero.
constexpr double kEmptyStateLength = 1;
// Normalised times this close count as met: frame steps do not add up exactly.
constexpr double kNormalizedEpsilon = 1e-6;

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Trigger: return "trigger";
        case Kind::Bool: return "bool";
        case Kind::Float: return "float";
        case Kind::Int: return "int";
    }
    return "";
}

// Whether normalised time reached the exit time in (from, to] ([from, to] at a state's start).
// Below 1 the exit time comes round once per loop: k + exitTime for every whole k.
bool ExitTimeReached(double exitTime, double from, double to, bool atStart) {
    auto within = [&](double t) {
        // Leaving out `from` after the first step keeps an exit time met at the end of one step
        // from being met again in the next.
        const bool after = atStart ? t >= from - kNormalizedEpsilon : t > from + kNormalizedEpsilon;
        return after && t <= to + kNormalizedEpsilon;
    };
    if (exitTime >= 1) return within(exitTime);
    // Finds the last round at or before `to`. For exit time 0.75 and a step from 1.7 to 1.8, k is
    // 1 and 1.75 lies within; for a step from 0.1 to 0.2, k is -1 and nothing has been reached.
    const double k = std::floor(to + kNormalizedEpsilon - exitTime);
    return k >= 0 && within(k + exitTime);
}

}  // namespace

void Animator::Awake() { World::Current().System<AnimationSystem>().Add(*this); }

// ---- controller and parameters ----------------------------------------------------------------

void Animator::Bind() {
    // Cheap when nothing changed, so callers can bind on every call and need no order between
    // setting the controller and using it.
    if (controller.shared() == bound_) return;
    bound_ = controller.shared();
    values_.clear();
    state_ = -1;
    stateTime_ = 0;
    fresh_ = true;
    if (!bound_) return;
    // values_ runs parallel to the controller's parameters: one index serves both, here and in the
    // conditions.
    for (const AnimatorParameter& p : bound_->parameters) values_.push_back(p.defaultValue);
    state_ = bound_->defaultState;
}

void Animator::WarnOnce(const std::string& text) {
    // The set remembers texts already logged, so a bad name used every frame warns once per
    // animator.
    if (warned_.insert(text).second) Log::Warning(text);
}

float* Animator::Parameter(const std::string& name, Kind kind) {
    // Binding comes before the lookup, so a value set right after assigning a controller lands in
    // the new parameters and is not reset later.
    Bind();
    if (!bound_) return nullptr;
    const int index = bound_->FindParameter(name);
    if (index < 0) {
        WarnOnce("the animator of " + gameObject()->path() + " has no parameter " + name);
        return nullptr;
    }
    const Kind actual = bound_->parameters[static_cast<size_t>(index)].kind;
    if (actual != kind) {
        WarnOnce("parameter " + name + " of the animator of " + gameObject()->path() + " is a " + KindName(actual) +
                 ", not a " + KindName(kind));
        return nullptr;
    }
    // All kinds are stored as float, with triggers and bools as 0 or 1. The pointer is for
    // immediate use: a rebind refills the vector.
    return &values_[static_cast<size_t>(index)];
}

void Animator::SetTrigger(const std::string& name) {
    if (float* v = Parameter(name, Kind::Trigger)) *v = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (float* v = Parameter(name, Kind::Trigger)) *v = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (float* v = Parameter(name, Kind::Bool)) *v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) {
    const float* v = Parameter(name, Kind::Bool);
    return v && *v != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (float* v = Parameter(name, Kind::Float)) *v = value;
}
float Animator::GetFloat(const std::string& name) {
    const float* v = Parameter(name, Kind::Float);
    return v ? *v : 0.0f;
}
void Animator::SetInteger(const std::string& name, int32_t value) {
    if (float* v = Parameter(name, Kind::Int)) *v = static_cast<float>(value);
}
int32_t Animator::GetInteger(const std::string& name) {
    const float* v = Parameter(name, Kind::Int);
    return v ? static_cast<int32_t>(*v) : 0;
}

// ---- states -----------------------------------------------------------------------------------

const AnimatorState* Animator::State() const {
    if (!bound_ || state_ < 0) return nullptr;
    return &bound_->states[static_cast<size_t>(state_)];
}

double Animator::StateLength() const {
    const AnimatorState* s = State();
    if (!s || !s->clip || s->clip->length() <= 0) return kEmptyStateLength;
    return s->clip->length();
}

std::optional<double> Animator::SecondsUntilDue() const {
    // It binds, or fires its entry events, on the next step.
    if (controller.shared() != bound_ || fresh_) return 0.0;
    const AnimatorState* state = State();
    // No state means nothing to step until a controller with one is assigned.
    if (!state) return kNeverDue;
    const double rate = static_cast<double>(speed) * state->speed;
    if (rate <= 0) return kNeverDue;  // time stands still in the state
    const double length = StateLength();
    const bool moving = state->clip && (state->clip->loop || stateTime_ < length - kNormalizedEpsilon * length);
    // A looping clip, or one short of its end, changes the pose each frame, so no wait can be
    // given. A finished clip holds its pose and only exit times matter from here on.
    if (moving) return std::nullopt;
    const double now = stateTime_ / length;
    double next = kNeverDue;
    for (const AnimatorTransition& t : bound_->transitions) {
        // Transitions without an exit time depend on parameters alone and offer no moment to
        // predict.
        if (!t.hasExitTime) continue;
        const bool fromHere = t.from == AnimatorTransition::kAnyState ? !(t.to == state_ && !t.canTransitionToSelf)
                                                                       : t.from == state_;
        if (!fromHere) continue;
        // Below 1 the exit time comes round again in every later loop of normalised time.
        double at = t.exitTime;
        // At 0.5 an exit time of 0.25 moves to 1.25; at 0.1 the added term is 0 and it stays 0.25.
        if (at < 1) at += std::max(0.0, std::floor(now - at + kNormalizedEpsilon) + 1);
        // An exit time of 1 or more comes only once, so after it has passed it sets no due time.
        // Conditions are not looked at, so the step may come due without a transition following.
        if (at > now + kNormalizedEpsilon) next = std::min(next, at);
    }
    if (next == kNeverDue) return kNeverDue;
    // Turns normalised time back into seconds of play: from 0.5 to 1.25 in a 2 second state at
    // rate 1 is 1.5.
    return Time::RealSecondsFor((next - now) * length / rate);
}

const std::string& Animator::currentStateName() {
    static const std::string none;
    Bind();
    const AnimatorState* s = State();
    return s ? s->name : none;
}

float Animator::normalizedTime() {
    Bind();
    return State() ? static_cast<float>(stateTime_ / StateLength()) : 0.0f;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    Bind();
    if (!bound_) return;
    const int index = bound_->FindState(state);
    if (index < 0) {
        WarnOnce("the animator of " + gameObject()->path() + " has no state " + state);
        return;
    }
    // A negative start is raised to 0; values above 1 are kept and land in later loops.
    EnterState(index, std::max(0.0f, normalizedTime));
}

void Animator::EnterState(int state, double normalizedTime) {
    state_ = state;
    // state_ must already be the new one, because StateLength reads it: 0.5 in a 2 second clip
    // starts at 1 second.
    stateTime_ = normalizedTime * StateLength();
    fresh_ = true;
    // Counts entries rather than comparing states, so Advance also notices an event that re-enters
    // the same state.
    ++stateChanges_;
    // Applies the new state's pose at once instead of leaving the old one until the next step.
    SamplePose();
}

void Animator::SamplePose() {
    const AnimatorState* s = State();
    if (s && s->clip) s->clip->Sample(*gameObject(), stateTime_);
}

// ---- one step ---------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    Bind();
    if (!State()) return;
    // Held here: an event may remove this animator, and its controller with it.
    const std::shared_ptr<AnimatorController> controllerHeld = bound_;
    const AnimatorState& state = *State();
    // A copy of the pointer, so the clip outlives its own events even if one of them replaces the
    // state's clip.
    const std::shared_ptr<AnimationClip> clip = state.clip;
    const double before = stateTime_;
    const bool atStart = fresh_;
    // Cleared before the events run: if one enters a state, EnterState sets it again and that mark
    // must survive.
    fresh_ = false;
    // Time never runs backwards: a negative speed leaves the state standing still.
    stateTime_ += std::max(0.0, static_cast<double>(dt) * speed * state.speed);
    SamplePose();
    const Ref<Animator> self(this);
    const uint32_t changes = stateChanges_;
    if (clip) {
        clip->FireEvents(*gameObject(), this, before, stateTime_, atStart, [&] {
            // Tested after each event; the rest of the clip's events are skipped once the animator
            // is gone, disabled or in a newly entered state.
            return self && stateChanges_ == changes && isActiveAndEnabled();
        });
    }
    // `self` must be tested first, as the members cannot be read once the animator is gone.
    if (!self || stateChanges_ != changes) return;  // an event moved the animator on itself
    const double length = StateLength();
    // The step is passed on in normalised time, the unit of exit times: 0.5 to 0.6 seconds of a 2
    // second state becomes 0.25 to 0.3.
    TryTransition(before / length, stateTime_ / length, atStart);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const float v = values_[static_cast<size_t>(c.parameter)];
    switch (c.mode) {
        case Mode::If: return v != 0;
        case Mode::IfNot: return v == 0;
        case Mode::Greater: return v > c.threshold;
        case Mode::Less: return v < c.threshold;
        case Mode::Equals: return v == c.threshold;
        case Mode::NotEquals: return v != c.threshold;
    }
    return false;
}

bool Animator::Holds(const AnimatorTransition& t, double fromNormalized, double toNormalized, bool atStart) const {
    // An any-state transition is refused when it would re-enter the current state without leave to
    // do so; otherwise a condition that stays true would restart the state on every step.
    if (t.from == AnimatorTransition::kAnyState ? (t.to == state_ && !t.canTransitionToSelf) : t.from != state_) {
        return false;
    }
    if (t.hasExitTime && !ExitTimeReached(t.exitTime, fromNormalized, toNormalized, atStart)) return false;
    // With no conditions this is true, so the exit time alone decides, or the transition is taken
    // at the first check.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [this](const AnimatorCondition& c) { return Holds(c); });
}

bool Animator::TryTransition(double fromNormalized, double toNormalized, bool atStart) {
    const auto& transitions = bound_->transitions;
    // The first pass takes any-state transitions, the second those from the current state; within
    // a pass the controller's order decides.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions) {
            if ((pass == 0) != (t.from == AnimatorTransition::kAnyState)) continue;
            if (!Holds(t, fromNormalized, toNormalized, atStart)) continue;
            for (const AnimatorCondition& c : t.conditions) {
                // Only the triggers of the transition taken are used up. Others stay set until a
                // later transition uses them or ResetTrigger clears them.
                if (bound_->parameters[static_cast<size_t>(c.parameter)].kind == Kind::Trigger) {
                    values_[static_cast<size_t>(c.parameter)] = 0;
                }
            }
            // Time past the exit point is not carried over; the new state starts at 0 and fires
            // its start events on the next Advance.
            EnterState(t.to, 0);
            return true;
        }
    }
    return false;
}

void Animator::Fields(FieldVisitor& f) {
    f("controller", controller);
    f("speed", speed);
}

void Animator::Operations(OperationTable<Animator>& ops) {
    ops("SetTrigger", &Animator::SetTrigger);
    ops("ResetTrigger", &Animator::ResetTrigger);
    // Called by name, "Play" goes to PlayState and not to the two-argument Play above.
    ops("Play", &Animator::PlayState);
}

}  // namespace engine
