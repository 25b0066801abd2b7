/*
 * Stores keys sorted by time and evaluates them by binary search. InsertKey keeps times unique and
 * ascending, and both Evaluate methods depend on that order.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key>
auto FirstAfter(const std::vector<Key>& keys, float time) {
    // A key exactly at `time` is not "after" it, so it ends up just before the returned position.
    return std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
}

template <class Key, class V>
void InsertKey(std::vector<Key>& keys, float time, V&& value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // Replacing on an equal time keeps times distinct, so Evaluate cannot divide by zero between
    // neighbours.
    if (it != keys.end() && it->time == time) it->value = std::forward<V>(value);
    else keys.insert(it, Key{time, std::forward<V>(value)});
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    curve.AddKey(t0, v0);
    curve.AddKey(t1, v1);
    return curve;
}

void AnimationCurve::AddKey(float time, float value) { InsertKey(keys_, time, value); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    auto next = FirstAfter(keys_, time);
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // With keys (0, 0) and (0.5, 0.2), time 0.25 gives a share of 0.5 and a result of 0.1.
    const float share = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * share;
}

void TextCurve::AddKey(float time, std::string value) { InsertKey(keys_, time, std::move(value)); }

const std::string* TextCurve::Evaluate(float time) const {
    if (keys_.empty()) return nullptr;
    auto next = FirstAfter(keys_, time);
    // The returned pointer leads into the key list, so a later AddKey may invalidate it.
    return next == keys_.begin() ? &keys_.front().value : &(next - 1)->value;
}

}  // namespace engine
