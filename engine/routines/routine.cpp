/*
 * Steps coroutines from outside, at most one resume of a given routine per Tick. A co_await stores
 * what is waited for in the coroutine's promise, and Tick later tests that record and resumes the
 * body once it is met. Awaited routines form a chain: each parent's promise owns its child, so
 * ticking or destroying the outermost one reaches them all.
 */
#include "engine/routines/routine.h"

#include "engine/core/time.h"

#include <algorithm>
#include <limits>

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::Begin() {
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::WaitIsOver() const {
    using detail::WaitKind;
    auto& p = handle_.promise();
    // Even Wait(0) begun in frame 10 holds until frame 11. A child is exempt because it checks its
    // own frame, so the parent continues in the very Tick that ends the child.
    if (p.wait != WaitKind::Child && Time::frameCount() <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::timeAsDouble() >= p.until - kTimeEpsilon;
        case WaitKind::RealSeconds: return Time::unscaledTimeAsDouble() >= p.until - kTimeEpsilon;
        case WaitKind::Until: return !p.predicate || p.predicate();
        case WaitKind::Child: return p.child->Tick();
    }
    return true;
}

std::optional<double> Routine::SecondsUntilDue() const {
    using detail::WaitKind;
    if (done()) return kNeverDue;
    auto& p = handle_.promise();
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return 0.0;
        // The distance is in game time and is converted to real seconds; an overdue wait gives 0,
        // not a negative.
        case WaitKind::Seconds: return std::max(0.0, Time::RealSecondsFor(p.until - Time::timeAsDouble()));
        case WaitKind::RealSeconds: return std::max(0.0, p.until - Time::unscaledTimeAsDouble());
        case WaitKind::Until: return std::nullopt;
        case WaitKind::Child: return p.child->SecondsUntilDue();
    }
    return 0.0;
}

bool Routine::Tick() {
    if (done()) return true;
    if (!WaitIsOver()) return false;
    auto& p = handle_.promise();
    // The old wait must be cleared before resuming, since the body may record its next one in this
    // same promise.
    p.wait = detail::WaitKind::None;
    p.predicate = nullptr;
    p.child.reset();
    handle_.resume();
    return handle_.done();
}

void Routine::await_suspend(co::coroutine_handle<promise_type> parent) {
    auto& p = parent.promise();
    // The move leaves the awaited object empty, and the parent's promise now owns the coroutine.
    p.child = std::make_unique<Routine>(std::move(*this));
    p.wait = detail::WaitKind::Child;
    p.frame = Time::frameCount();
    p.child->Begin();
}

namespace detail {
void WaitAwaiter::await_suspend(co::coroutine_handle<RoutinePromise> h) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount();
    p.predicate = std::move(predicate);
    if (kind == WaitKind::Seconds) p.until = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::RealSeconds) p.until = Time::unscaledTimeAsDouble() + seconds;
}
}  // namespace detail

detail::WaitAwaiter Wait(float seconds) { return {detail::WaitKind::Seconds, seconds, nullptr}; }
detail::WaitAwaiter WaitRealtime(float seconds) { return {detail::WaitKind::RealSeconds, seconds, nullptr}; }
detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, nullptr}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
