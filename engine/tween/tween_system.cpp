/*
 * Builds tweens and sequences, keeps them in one list and steps that list once per frame. The
 * builders end in Add, which stores the tween and returns a reference for chained settings; values
 * are first read when the delay is over. OnAfterUpdate advances what Runs accepts and then drops
 * the rest. The transform builders capture a raw pointer and also pass it as the target, because
 * Tween::StepTo checks the target before it calls a getter or setter.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <algorithm>

namespace engine {
namespace {

// Returns a reference into v, so the same helper reads and writes a coordinate; v must outlive its
// use.
float& Coordinate(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z); }

// A tween held by a sequence is driven by its owner; stepping it from the list too would count its
// time twice.
bool Runs(const std::shared_ptr<Tween>& t) { return t->playing() && !t->owner(); }

}  // namespace

void TweenSystem::OnAfterUpdate() {
    const int64_t frame = Time::frameCount();
    const double dt = Time::deltaTime();
    // By index: a callback may build tweens; they take their first step in this pass.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Copies the pointer, because a callback that builds a tween may reallocate tweens_ and
        // leave a reference into it dangling.
        const std::shared_ptr<Tween> tween = tweens_[i];
        if (!Runs(tween)) continue;
        // A tween made this frame still gets a step of 0 s, so one without a delay begins and
        // shows its start at once.
        tween->Advance(tween->createdFrame_ < frame ? dt : 0.0);
    }
    // Erasing waits until the loop is over, so the indices hold during the pass. It also takes out
    // tweens that a sequence has come to own.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !Runs(t); });
}

// Gives the shortest wait among the running tweens, or kNeverDue when none runs.
std::optional<double> TweenSystem::SecondsUntilDue() const {
    double first = kNeverDue;
    for (const std::shared_ptr<Tween>& tween : tweens_) {
        if (!Runs(tween)) continue;
        const std::optional<double> due = tween->GameSecondsUntilDue();
        // One tween that needs every frame settles the answer. A tween whose target is gone also
        // lands here, so that the next step can kill it.
        if (!due) return std::nullopt;
        // Delays count game seconds, so they are converted before they are compared with the
        // result so far.
        first = std::min(first, Time::RealSecondsFor(*due));
    }
    return first;
}

ValueTween<float>& TweenSystem::Float(Object* target, ValueTween<float>::Getter getter,
                                      ValueTween<float>::Setter setter, float end, float duration) {
    return Value<float>(target, std::move(getter), std::move(setter), end, duration);
}

ValueTween<Vec2>& TweenSystem::Vec2To(Object* target, ValueTween<Vec2>::Getter getter,
                                      ValueTween<Vec2>::Setter setter, Vec2 end, float duration) {
    return Value<Vec2>(target, std::move(getter), std::move(setter), end, duration);
}

ValueTween<Vec3>& TweenSystem::Vec3To(Object* target, ValueTween<Vec3>::Getter getter,
                                      ValueTween<Vec3>::Setter setter, Vec3 end, float duration) {
    return Value<Vec3>(target, std::move(getter), std::move(setter), end, duration);
}

ValueTween<Color>& TweenSystem::ColorTo(Object* target, ValueTween<Color>::Getter getter,
                                        ValueTween<Color>::Setter setter, Color end, float duration) {
    return Value<Color>(target, std::move(getter), std::move(setter), end, duration);
}

ValueTween<float>& TweenSystem::Alpha(Object* target, ValueTween<Color>::Getter getter,
                                      ValueTween<Color>::Setter setter, float endAlpha, float duration) {
    // Without a getter the start alpha is 0.
    auto readAlpha = [getter] { return getter ? getter().a : 0.0f; };
    auto writeAlpha = [getter, setter](const float& a) {
        // With no getter there is no colour to put the alpha into, so nothing is written, though
        // the tween still runs its time and callbacks.
        if (!getter || !setter) return;
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return Float(target, readAlpha, writeAlpha, endAlpha, duration);
}

TextTween& TweenSystem::Text(Object* target, TextTween::Setter setter, std::string endText, float duration,
                             bool scrambleNumerals) {
    // The null getter makes TextTween::Begin start from an empty string.
    return Text(target, nullptr, std::move(setter), std::move(endText), duration, scrambleNumerals);
}

TextTween& TweenSystem::Text(Object* target, TextTween::Getter getter, TextTween::Setter setter,
                             std::string endText, float duration, bool scrambleNumerals) {
    return Add(std::make_shared<TextTween>(target, std::move(getter), std::move(setter), std::move(endText),
                                           duration, scrambleNumerals));
}

ValueTween<Vec3>& TweenSystem::Move(Transform& t, Vec3 worldEnd, float duration) {
    Transform* tr = &t;
    return Vec3To(tr, [tr] { return tr->position(); }, [tr](const Vec3& p) { tr->SetPosition(p); }, worldEnd,
                  duration);
}

ValueTween<Vec3>& TweenSystem::LocalMove(Transform& t, Vec3 localEnd, float duration) {
    Transform* tr = &t;
    return Vec3To(tr, [tr] { return tr->localPosition(); }, [tr](const Vec3& p) { tr->SetLocalPosition(p); },
                  localEnd, duration);
}

ValueTween<float>& TweenSystem::MoveAxis(Transform& t, Axis axis, float worldEnd, float duration) {
    Transform* tr = &t;
    auto get = [tr, axis] {
        Vec3 p = tr->position();
        // The lambda returns a float by value; a returned reference would point into the local p.
        return Coordinate(p, axis);
    };
    auto set = [tr, axis](const float& v) {
        // Reads the position anew at each step: with (1, 2, 3) there now, Axis::Y and v = 5 write
        // (1, 5, 3), so tweens on different axes can run together.
        Vec3 p = tr->position();
        Coordinate(p, axis) = v;
        tr->SetPosition(p);
    };
    return Float(tr, get, set, worldEnd, duration);
}

ValueTween<float>& TweenSystem::LocalMoveAxis(Transform& t, Axis axis, float localEnd, float duration) {
    Transform* tr = &t;
    auto get = [tr, axis] {
        Vec3 p = tr->localPosition();
        return Coordinate(p, axis);
    };
    // Reads and writes back as in MoveAxis, but in the parent's space.
    auto set = [tr, axis](const float& v) {
        Vec3 p = tr->localPosition();
        Coordinate(p, axis) = v;
        tr->SetLocalPosition(p);
    };
    return Float(tr, get, set, localEnd, duration);
}

ValueTween<Vec3>& TweenSystem::Scale(Transform& t, Vec3 localEnd, float duration) {
    Transform* tr = &t;
    return Vec3To(tr, [tr] { return tr->localScale(); }, [tr](const Vec3& s) { tr->SetLocalScale(s); }, localEnd,
                  duration);
}

// Going from 10 to 350 the shortest way, the turn travels down to -10 and the last step writes
// 350. With shortestWay false it climbs through 180 instead.
TurnTween& TweenSystem::Rotate(Transform& t, float worldDegrees, float duration, bool shortestWay) {
    Transform* tr = &t;
    return Add(std::make_shared<TurnTween>(
        tr, [tr] { return tr->rotation(); }, [tr](const float& d) { tr->SetRotation(d); }, worldDegrees, duration,
        shortestWay));
}

TurnTween& TweenSystem::LocalRotate(Transform& t, float localDegrees, float duration, bool shortestWay) {
    Transform* tr = &t;
    return Add(std::make_shared<TurnTween>(
        tr, [tr] { return tr->localRotation(); }, [tr](const float& d) { tr->SetLocalRotation(d); }, localDegrees,
        duration, shortestWay));
}

// A sequence sits in the same list as single tweens and is advanced, killed and dropped by the
// same rules.
Sequence& TweenSystem::NewSequence(Object* target) { return Add(std::make_shared<Sequence>(target)); }

void TweenSystem::KillTweensOf(const Object* target) {
    // target() is null for tweens without a target and for those whose target is gone, so a null
    // argument would otherwise match and kill them.
    if (!target) return;
    for (const auto& t : tweens_) {  // killing runs no callbacks, so the list stays as it is
        // Tweens inside a sequence are passed over here; they stop when the sequence itself
        // matches and is killed.
        if (Runs(t) && t->target() == target) t->Kill();
    }
}

// Counts through Runs, so tweens that have ended but are not yet erased are left out.
size_t TweenSystem::playingCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), Runs));
}

// Looked up at each call, so the result follows the current world.
TweenSystem& Tweens() { return World::Current().System<TweenSystem>(); }

}  // namespace engine
