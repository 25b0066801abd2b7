// A tween of a rotation about z, in degrees. Turning the shortest way it travels less than half
// a turn (350 to 0 goes through 355, not back through 180) and still ends on the angle asked for.
#pragma once

#include "engine/tween/value_tween.h"

namespace engine {

class TurnTween final : public ValueTween<float> {
public:
    TurnTween(Object* target, Getter getter, Setter setter, float endDegrees, float duration, bool shortestWay)
        : ValueTween<float>(target, std::move(getter), std::move(setter), endDegrees, duration),
          shortestWay_(shortestWay) {}

protected:
    void Begin() override {
        ValueTween<float>::Begin();
        if (shortestWay_ && !relative_) end_ = start_ + Mathf::DeltaAngle(start_, to_);
    }

private:
    bool shortestWay_;
};

}  // namespace engine
