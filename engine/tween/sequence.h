// A timeline of tweens and callbacks. Append places a tween after everything so far (its own
// delay counts inside its slot), Insert places it at a time from the sequence's start; a
// callback placed at time t runs in the frame in which the sequence reaches t. Items due in the
// same frame run in the order of their times, items at the same time in the order they were
// added. The sequence holds its tweens: killing it kills them, and it dies quietly with its
// target if it has one. An empty sequence completes at its first step.
//
// A sequence runs its timeline linearly unless it is given an ease of its own.
#pragma once

#include "engine/tween/tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Sequence final : public TweenSettings<Sequence> {
public:
    explicit Sequence(Object* target);

    // A tween made by the TweenSystem that no sequence holds yet and that has not ended; it
    // starts afresh in its slot.
    Sequence& Append(Tween& tween);
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);

    double length() const override;
    size_t itemCount() const { return items_.size(); }

protected:
    bool Show(double local) override;
    void OnKilled() override;

private:
    struct Item {
        double at = 0;
        std::shared_ptr<Tween> tween;  // or else a callback
        std::function<void()> callback;
        bool fired = false;
        bool done() const { return tween ? !tween->playing() : fired; }
    };

    bool Claim(Tween& tween);
    bool HoldsOrIs(const Tween& tween) const;
    double Warp(double local) const;
    const std::vector<size_t>& Order();
    void RunItem(size_t index, double time);

    std::vector<Item> items_;
    std::vector<size_t> order_;  // item indices by time, then by addition
    bool orderDirty_ = false;
    double intervalEnd_ = 0;  // the end of the last interval appended
};

}  // namespace engine
