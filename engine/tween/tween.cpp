#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

float TweenSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning(std::string("tween ") + what + " of " + std::to_string(seconds) + " s counts as 0");
        return 0;
    }
    return seconds;
}

Tween::Tween(Object* target, float duration)
    : duration_(TweenSeconds(duration, "duration")),
      hasTarget_(target != nullptr),
      target_(target),
      createdFrame_(Time::frameCount()) {}

TweenHandle Tween::handle() { return TweenHandle(weak_from_this()); }

void Tween::Kill() {
    if (state_ != State::Playing) return;
    state_ = State::Killed;
    OnKilled();
}

float Tween::EasedShare(double local) const {
    if (duration_ <= 0) return 1.0f;
    return ApplyEase(ease_, static_cast<float>(local / duration_));
}

std::optional<double> Tween::GameSecondsUntilDue() const {
    if (state_ != State::Playing) return kNeverDue;
    if (begun_ || (hasTarget_ && !target_)) return std::nullopt;
    return std::max(0.0, delay_ - elapsed_);
}

void Tween::Advance(double dt) {
    elapsed_ += dt;
    StepTo(elapsed_);
}

void Tween::Restart() {
    elapsed_ = 0;
    begun_ = false;
}

// Callbacks may kill this tween, build others or change this one's callbacks, so the state is
// read again after each and a callback runs from a copy.
void Tween::StepTo(double time) {
    if (state_ != State::Playing) return;
    if (hasTarget_ && !target_) {
        Kill();  // the target is gone: nothing may touch it, nothing is reported
        return;
    }
    elapsed_ = time;
    if (time < delay_ - kTimeEpsilon) return;
    const double local = std::max(0.0, time - delay_);
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    const bool atEnd = Show(local);
    if (state_ != State::Playing) return;
    if (onUpdate_) {
        auto fn = onUpdate_;
        fn();
    }
    if (!atEnd || state_ != State::Playing) return;
    state_ = State::Complete;
    if (onComplete_) {
        auto fn = std::move(onComplete_);
        onComplete_ = nullptr;
        fn();
    }
}

}  // namespace engine
