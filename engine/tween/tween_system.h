// The tween service of a world: it builds tweens and advances them once per frame, after
// Update and the routines, by that frame's game time (so the time scale slows them too).
//
//     auto& tweens = engine::Tweens();
//     tweens.LocalMove(bird->transform(), {0, 0, 0}, 0.5f).WithEase(engine::Ease::InOutSine);
//     auto& seq = tweens.NewSequence(text);
//     seq.Append(tweens.Text(text, get, set, "3+4=7", 0.25f).WithEase(engine::Ease::InSine));
//     seq.Insert(0, tweens.ColorTo(text, getColor, setColor, green, 0.25f));
//     seq.OnComplete([] { ... });
//
// Timing: a tween made in a frame counts its time from that frame's game time, so one made in
// Update or in a tween callback takes its first step, at 0 s, in the same frame, and one made
// after the step (LateUpdate) counts that frame's time from the next step on. A tween whose end
// falls on a frame stands on its end value in that frame. A reference returned stays good while
// the tween plays and until the step after it has ended or been killed; keep a TweenHandle to
// reach a tween later.
//
// The target of a tween is the object its getter and setter touch: once it has been removed
// the tween is killed without calling anything.
#pragma once

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/tween/sequence.h"
#include "engine/tween/text_tween.h"
#include "engine/tween/turn_tween.h"
#include "engine/tween/value_tween.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class Axis { X, Y, Z };

class TweenSystem final : public WorldSystem {
public:
    void OnAfterUpdate() override;
    // The end of the first delay; every frame while a tween or sequence moves.
    std::optional<double> SecondsUntilDue() const override;

    // ---- generic: the start is read through the getter when the delay is over ----
    template <class T>
    ValueTween<T>& Value(Object* target, typename ValueTween<T>::Getter getter,
                         typename ValueTween<T>::Setter setter, T end, float duration) {
        return Add(std::make_shared<ValueTween<T>>(target, std::move(getter), std::move(setter), end, duration));
    }
    ValueTween<float>& Float(Object* target, ValueTween<float>::Getter getter, ValueTween<float>::Setter setter,
                             float end, float duration);
    ValueTween<Vec2>& Vec2To(Object* target, ValueTween<Vec2>::Getter getter, ValueTween<Vec2>::Setter setter,
                             Vec2 end, float duration);
    ValueTween<Vec3>& Vec3To(Object* target, ValueTween<Vec3>::Getter getter, ValueTween<Vec3>::Setter setter,
                             Vec3 end, float duration);
    ValueTween<Color>& ColorTo(Object* target, ValueTween<Color>::Getter getter,
                               ValueTween<Color>::Setter setter, Color end, float duration);
    // Only the alpha channel; the colour is read afresh at each step so that a colour tween
    // running at the same time keeps its red, green and blue.
    ValueTween<float>& Alpha(Object* target, ValueTween<Color>::Getter getter, ValueTween<Color>::Setter setter,
                             float endAlpha, float duration);
    // Types `endText` in from empty.
    TextTween& Text(Object* target, TextTween::Setter setter, std::string endText, float duration,
                    bool scrambleNumerals = false);
    // Types `endText` in over the text the getter reads.
    TextTween& Text(Object* target, TextTween::Getter getter, TextTween::Setter setter, std::string endText,
                    float duration, bool scrambleNumerals = false);

    // ---- transforms (the transform is the target) ----
    ValueTween<Vec3>& Move(Transform& t, Vec3 worldEnd, float duration);
    ValueTween<Vec3>& LocalMove(Transform& t, Vec3 localEnd, float duration);
    // One coordinate only; the others are left to whatever else moves them.
    ValueTween<float>& MoveAxis(Transform& t, Axis axis, float worldEnd, float duration);
    ValueTween<float>& LocalMoveAxis(Transform& t, Axis axis, float localEnd, float duration);
    ValueTween<Vec3>& Scale(Transform& t, Vec3 localEnd, float duration);
    // Rotation about z in degrees, the shortest way round unless told otherwise.
    TurnTween& Rotate(Transform& t, float worldDegrees, float duration, bool shortestWay = true);
    TurnTween& LocalRotate(Transform& t, float localDegrees, float duration, bool shortestWay = true);

    // ---- sequences; `target` may be null ----
    Sequence& NewSequence(Object* target = nullptr);

    // Kills every tween and sequence (not held by a sequence) whose target is `target`.
    void KillTweensOf(const Object* target);
    // Tweens and sequences still playing, not counting those a sequence holds.
    size_t playingCount() const;

private:
    template <class T>
    T& Add(std::shared_ptr<T> tween) {
        T& ref = *tween;
        tweens_.push_back(std::move(tween));
        return ref;
    }

    std::vector<std::shared_ptr<Tween>> tweens_;
};

// The tween service of the running world.
TweenSystem& Tweens();

}  // namespace engine
