// A tween of one value (float, Vec2, Vec3 or Color) from what its getter reads when the delay is
// over to an end value, written through its setter at every step. The last step writes the end
// value exactly.
#pragma once

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_values.h"

#include <functional>

namespace engine {

template <class T>
class ValueTween : public TweenSettings<ValueTween<T>> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Object* target, Getter getter, Setter setter, T end, float duration)
        : TweenSettings<ValueTween<T>>(target, duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          to_(end) {}

    // The end given is an offset from the value at the start.
    ValueTween& Relative(bool on = true) {
        relative_ = on;
        return *this;
    }
    // The values on the way are rounded to whole units (halves to even); the end stays exact.
    ValueTween& Snapping(bool on = true) {
        snapping_ = on;
        return *this;
    }

    // Known once the tween has begun.
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Begin() override {
        start_ = getter_ ? getter_() : T{};
        end_ = relative_ ? tween_values::Offset(start_, to_) : to_;
        final_ = end_;
    }

    bool Show(double local) override {
        const bool atEnd = local >= this->duration_ - kTimeEpsilon;
        if (!setter_) return atEnd;
        if (atEnd) {
            setter_(final_);
        } else {
            const T v = tween_values::Blend(start_, end_, this->EasedShare(local));
            setter_(snapping_ ? tween_values::Snap(v) : v);
        }
        return atEnd;
    }

    Getter getter_;
    Setter setter_;
    T to_;
    T start_{}, end_{};
    T final_{};  // written by the last step; a turn may travel to an equivalent of it
    bool relative_ = false;
    bool snapping_ = false;
};

}  // namespace engine
