// One tween: something that changes over a stretch of game time, after an optional delay, and
// reports each step and its end. Tweens live in the world's TweenSystem (or in a Sequence that
// holds them); build them with the TweenSystem, never on the stack.
//
// A tween made with a target dies quietly with it: once the target has been removed the tween
// is killed before it touches anything, and no callback runs. Targetless tweens run to the end.
#pragma once

#include "engine/core/object.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Sequence;
class TweenHandle;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Stops the tween where it is and calls nothing; a killed sequence kills what it holds.
    void Kill();
    bool playing() const { return state_ == State::Playing; }
    bool complete() const { return state_ == State::Complete; }
    bool killed() const { return state_ == State::Killed; }
    // The delay is over and the tween has read its start.
    bool begun() const { return begun_; }

    Ease ease() const { return ease_; }
    float delay() const { return delay_; }
    // Seconds from the end of the delay to the end of the tween.
    virtual double length() const { return duration_; }
    double span() const { return delay_ + length(); }
    // Seconds counted so far, delay included.
    double elapsed() const { return elapsed_; }

    bool hasTarget() const { return hasTarget_; }
    Object* target() const { return target_.get(); }
    // The sequence that drives this tween, if one holds it.
    const Sequence* owner() const { return owner_; }
    TweenHandle handle();
    // Game seconds until its delay is over; nullopt once it has begun (it changes every step),
    // and never once it has stopped.
    std::optional<double> GameSecondsUntilDue() const;

protected:
    // `target` may be null for a tween that belongs to nothing.
    Tween(Object* target, float duration);

    // The delay is over: read the value to start from.
    virtual void Begin() {}
    // Shows the tween `local` seconds after its delay; true once it stands at its end.
    virtual bool Show(double local) = 0;
    virtual void OnKilled() {}
    // The eased share of the way at `local` seconds after the delay.
    float EasedShare(double local) const;

    Ease ease_ = kDefaultEase;
    float delay_ = 0;
    float duration_ = 0;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;

private:
    friend class Sequence;
    friend class TweenSystem;
    enum class State { Playing, Complete, Killed };

    void StepTo(double time);
    void Advance(double dt);
    void Restart();

    State state_ = State::Playing;
    bool begun_ = false;
    bool hasTarget_;
    Ref<Object> target_;
    double elapsed_ = 0;
    int64_t createdFrame_ = 0;
    Sequence* owner_ = nullptr;
};

// Seconds as a tween takes them: a negative or non-finite value counts as 0 (and is reported).
float TweenSeconds(float seconds, const char* what);

// The chained settings, returning the tween's own type so that further settings follow.
template <class Self>
class TweenSettings : public Tween {
public:
    Self& WithEase(Ease ease) {
        ease_ = ease;
        return self();
    }
    Self& WithDelay(float seconds) {
        delay_ = TweenSeconds(seconds, "delay");
        return self();
    }
    // Runs after every step, the last one included.
    Self& OnUpdate(std::function<void()> fn) {
        onUpdate_ = std::move(fn);
        return self();
    }
    // Runs once, when the tween reaches its end (never when it is killed).
    Self& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return self();
    }

protected:
    using Tween::Tween;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A handle to keep a tween across frames: it reads empty once the tween is gone.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    std::shared_ptr<Tween> get() const { return tween_.lock(); }
    bool playing() const {
        auto t = get();
        return t && t->playing();
    }
    void Kill() {
        if (auto t = get()) t->Kill();
    }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
