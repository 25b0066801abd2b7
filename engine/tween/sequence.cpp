/*
 * Plays tweens and callbacks from one list, each at its own start time. Show passes the local time
 * through the sequence's ease, then walks the items in time order and lets RunItem start or
 * advance those that are due. A tween enters only through Claim, which makes this sequence its
 * owner and restarts it; the items then share its ownership.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

Sequence::Sequence(Object* target) : TweenSettings<Sequence>(target, 0) { ease_ = Ease::Linear; }

// The latest end among the items and the last appended interval, with callbacks taking no time.
// After a tween of span 2 at time 0, AppendInterval(1) sets intervalEnd_ to 3, and the next Append
// starts at 3.
double Sequence::length() const {
    double end = intervalEnd_;
    for (const Item& item : items_) end = std::max(end, item.at + (item.tween ? item.tween->span() : 0.0));
    return end;
}

// Whether `tween` is this sequence or one that (through others) drives it: holding it would
// make a loop.
bool Sequence::HoldsOrIs(const Tween& tween) const {
    for (const Tween* t = this; t; t = t->owner()) {
        if (t == &tween) return true;
    }
    return false;
}

// The check for a shared owner matters to Insert, whose shared_from_this would throw without one.
// Nothing in the tween is changed unless all the checks pass.
bool Sequence::Claim(Tween& tween) {
    const char* fault = nullptr;
    if (HoldsOrIs(tween)) fault = "a sequence cannot hold itself or a sequence that holds it";
    else if (tween.owner()) fault = "the tween already belongs to a sequence";
    else if (!tween.playing()) fault = "the tween has already ended";
    else if (!tween.weak_from_this().lock()) fault = "the tween was not made by the tween system";
    if (fault) {
        Log::Warning(std::string("Sequence: ") + fault + "; it is left out");
        return false;
    }
    tween.owner_ = this;
    tween.Restart();
    return true;
}

Sequence& Sequence::Append(Tween& tween) { return Insert(static_cast<float>(length()), tween); }

Sequence& Sequence::Insert(float atTime, Tween& tween) {
    if (!Claim(tween)) return *this;
    items_.push_back({TweenSeconds(atTime, "insert time"), tween.shared_from_this(), nullptr});
    orderDirty_ = true;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(static_cast<float>(length()), std::move(fn));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    items_.push_back({TweenSeconds(atTime, "callback time"), nullptr, std::move(fn)});
    orderDirty_ = true;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    intervalEnd_ = length() + TweenSeconds(seconds, "interval");
    return *this;
}

const std::vector<size_t>& Sequence::Order() {
    if (orderDirty_) {
        order_.resize(items_.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        // The sort must be stable to keep items with equal times in the order they were added.
        std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return items_[a].at < items_[b].at; });
        orderDirty_ = false;
    }
    return order_;
}

double Sequence::Warp(double local) const {
    const double total = length();
    // Time at or past the end goes through unchanged, and an empty timeline never reaches the
    // division.
    if (ease_ == Ease::Linear || total <= 0 || local >= total) return local;
    // With OutQuad over 4 seconds, local 1 is a share of 0.25, eased to 0.4375, so the items see
    // 1.75 seconds.
    return total * ApplyEase(ease_, static_cast<float>(local / total));
}

bool Sequence::Show(double local) {
    const double time = Warp(local);
    // A callback may add items; those wait for the next step (the indices taken stay valid).
    const std::vector<size_t> order = Order();
    for (size_t index : order) {
        // Any item may end the sequence, so this is asked again before each one and once after the
        // last.
        if (!playing()) return false;
        RunItem(index, time);
    }
    if (!playing()) return false;
    const bool allDone = std::all_of(items_.begin(), items_.end(), [](const Item& i) { return i.done(); });
    // Finished items are not enough: a trailing interval must also run out, measured in unwarped
    // time.
    return allDone && local >= length() - kTimeEpsilon;
}

void Sequence::RunItem(size_t index, double time) {
    Item& item = items_[index];
    if (item.done() || time < item.at - kTimeEpsilon) return;
    if (item.tween) {
        // Stepping may run code that adds items and moves the vector's storage, so the tween is
        // held by a copy and `item` is not used afterwards.
        const std::shared_ptr<Tween> tween = item.tween;
        // The tolerance above lets a tween start slightly early, which would otherwise give a
        // negative time.
        tween->StepTo(std::max(0.0, time - item.at));
        return;
    }
    // Marked before the call, so the callback cannot run twice, and because `item` may dangle once
    // it has run.
    item.fired = true;
    const auto fn = item.callback;  // items_ may grow while it runs
    if (fn) fn();
}

void Sequence::OnKilled() {
    for (Item& item : items_) {
        if (item.tween) item.tween->Kill();
    }
}

}  // namespace engine
