/*
 * Turns a played time into a pose, or a span of played time into event calls. The clip keeps no
 * playing position: callers pass the time and the root object, so several players can share one
 * clip. Sample folds the time into the clip's length and writes curve values through property
 * setters, while FireEvents works on unfolded time so that it can see each loop crossed. Const
 * methods still write to the clip, since found setters and given warnings are remembered in it.
 */
#include "engine/animation/animation_clip.h"

#include "engine/animation/animation_properties.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/messages/notification_bus.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A long frame over a very short looping clip would otherwise call its events without end.
constexpr double kMostLoopsPerStep = 64;
// Times this close count as met: frame steps do not add up exactly, and an event must neither
// slip to the next frame nor fire in two.
constexpr double kEventEpsilon = 1e-6;

}  // namespace

float AnimationClip::length() const {
    // A length of zero or more was set explicitly and wins; otherwise the latest curve end or
    // event decides, and an empty clip has length 0.
    if (length_ >= 0) return length_;
    float last = 0;
    for (auto& b : curves_) last = std::max(last, b.curve.duration());
    for (auto& b : textCurves_) last = std::max(last, b.curve.duration());
    for (auto& e : events_) last = std::max(last, e.time);
    return last;
}

// Holds one curve per path and property: a second one replaces the first and keeps the setters
// already found.
void AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    for (auto& b : curves_) {
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    }
    curves_.push_back({path, property, std::move(curve)});
}

void AnimationClip::SetTextCurve(const std::string& path, const std::string& property, TextCurve curve) {
    for (auto& b : textCurves_) {
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    }
    textCurves_.push_back({path, property, std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Keeps the events sorted by time, with equal times in the order they were added, which
    // FireEvents relies on.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    textCurves_.clear();
}

double AnimationClip::LocalTime(double played) const {
    const double len = length();
    // Also keeps a zero length away from fmod. With a length of 2, a played time of 5 gives 1 when
    // looping and 2 when not.
    if (played <= 0 || len <= 0) return 0;
    if (!loop) return std::min(played, len);
    return std::fmod(played, len);
}

void AnimationClip::WarnOnce(const std::string& text) const {
    // The text itself is the key, so a problem met on every frame is logged once per clip.
    if (warned_.insert(text).second) Log::Warning(text);
}

GameObject* AnimationClip::TargetOf(GameObject& root, const std::string& path) const {
    if (path.empty()) return &root;
    GameObject* target = root.Find(path);
    if (!target) WarnOnce("animation " + name_ + " finds no object " + path + " below " + root.path());
    return target;
}

void AnimationClip::Sample(GameObject& root, double played) const {
    const auto t = static_cast<float>(LocalTime(played));
    for (const FloatBinding& b : curves_) {
        // A successful lookup is kept for later samples; a failed one is tried again each time.
        if (!b.setters) b.setters = AnimationProperties::Find(b.property);
        if (!b.setters) {
            WarnOnce("animation " + name_ + " drives the unknown property " + b.property);
            continue;
        }
        GameObject* target = TargetOf(root, b.path);
        if (!target) continue;
        const float value = b.curve.Evaluate(t);
        for (size_t i = 0; i < b.setters->size(); ++i) (*b.setters)[i](*target, value);
    }
    for (const TextBinding& b : textCurves_) {
        if (!b.setters) b.setters = AnimationProperties::FindText(b.property);
        if (!b.setters) {
            WarnOnce("animation " + name_ + " drives the unknown property " + b.property);
            continue;
        }
        GameObject* target = TargetOf(root, b.path);
        const std::string* value = b.curve.Evaluate(t);
        // Without a value at this time the target keeps its present text.
        if (!target || !value) continue;
        for (size_t i = 0; i < b.setters->size(); ++i) (*b.setters)[i](*target, *value);
    }
}

void AnimationClip::CallEvent(GameObject& target, Component* sender, const AnimationEvent& event) const {
    const Notification note(sender, event.function, event.argument);
    if (CallOperation(target, event.function, note) == 0) {
        WarnOnce("animation event " + event.function + " of " + name_ + " has no receiver on " + target.path());
    }
}

// Calls the events after `from` up to and including `to`, both in unfolded time; `includeFrom`
// adds those at `from` itself, for the first step of a run.
void AnimationClip::FireEvents(GameObject& target, Component* sender, double from, double to, bool includeFrom,
                               const std::function<bool()>& keepGoing) const {
    if (events_.empty() || to < from) return;
    const double len = length();
    const bool loops = loop && len > 0;
    // Loop numbers, not times: with a length of 2, a step from 1.9 to 2.1 covers loops 0 and 1, so
    // an event at 0 is met at 2.
    double firstLoop = loops ? std::floor((from - kEventEpsilon) / len) : 0;
    const double lastLoop = loops ? std::floor((to + kEventEpsilon) / len) : 0;
    // Drops the oldest loops, not the latest: a 0.01 second clip stepped from 0 to 1 starts at
    // loop 36 instead of near 0.
    firstLoop = std::max(firstLoop, lastLoop - kMostLoopsPerStep);
    // Copied: an event may rebuild this clip's events (a clip built at run time).
    const std::vector<AnimationEvent> events = events_;
    for (double k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent& e : events) {
            const double at = k * len + e.time;
            // The same tolerance at both ends gives an event to one step only. If a step ends at
            // 0.9999995, an event at 1 fires in it, and the next step, starting there, leaves it
            // out.
            const bool after = includeFrom ? at >= from - kEventEpsilon : at > from + kEventEpsilon;
            if (!after || at > to + kEventEpsilon) continue;
            CallEvent(target, sender, e);
            // Asked after each call, because the receiver may have stopped, restarted or destroyed
            // the player; the remaining events are then dropped.
            if (!keepGoing()) return;
        }
    }
}

}  // namespace engine
