// A rain balloon comes in between the points counters, where no counter hides it, and once its
// top has fallen below them it drifts sideways to a lane of its own: the rain spreads over the
// whole sky under the counters instead of falling as one crowded column. The push is given once
// and the body's drag slows it, so the balloon comes to rest over its lane.
#pragma once

#include "engine/core/component.h"

namespace game {

class RainDrift final : public engine::Component {
    ENGINE_COMPONENT(RainDrift)
public:
    float lane = 0;        // world x the balloon drifts to
    float clearBelow = 0;  // world y of the counters' lower edge
    bool drifting = false;

    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
