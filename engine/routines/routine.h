// Delayed routines: a component starts a coroutine that waits in game time and continues.
//
//     engine::Routine BaloonScript::WaitingMethodAfterPressed(float delay) {
//         co_await engine::Wait(delay);
//         ...
//     }
//     StartRoutine(WaitingMethodAfterPressed(0.2f));
//
// A routine belongs to the component that started it: it is destroyed with that component (or
// when its object is deactivated, or by StopAllRoutines) and never resumes afterwards.
#pragma once

#include "engine/routines/coroutine.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Routine;

namespace detail {
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until, Child };

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double until = 0;        // game or unscaled time at which the wait is over
    int64_t frame = 0;       // frame in which the routine suspended; it never resumes in the same one
    std::function<bool()> predicate;
    std::unique_ptr<Routine> child;  // a routine awaited by this one

    Routine get_return_object();
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
};
}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Resumes the routine if its wait is over; returns true once it has finished.
    bool Tick();
    // Runs it up to its first wait.
    void Begin();
    // Real seconds until its wait is over: 0 for the next frame, a time's distance for timed
    // waits, infinity once done; nullopt for a condition (it must be asked each frame).
    std::optional<double> SecondsUntilDue() const;

    // Awaiting a routine inside another runs it to its end first.
    bool await_ready() const { return done(); }
    void await_suspend(co::coroutine_handle<promise_type> parent);
    void await_resume() const {}

private:
    bool WaitIsOver() const;
    Handle handle_;
};

namespace detail {
inline Routine RoutinePromise::get_return_object() {
    return Routine(co::coroutine_handle<RoutinePromise>::from_promise(*this));
}

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (scaled by the time scale).
detail::WaitAwaiter Wait(float seconds);
// Waits this many seconds of unscaled time.
detail::WaitAwaiter WaitRealtime(float seconds);
// Continues on the next frame.
detail::WaitAwaiter NextFrame();
// Continues on the first later frame on which the predicate holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
