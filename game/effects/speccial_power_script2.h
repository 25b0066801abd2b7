// A special power that waits until ActivateStar() is called (by an animation event or a control
// of the scene), then rises to the top of the sky with a bounce and is removed 2.5 s later.
#pragma once

#include "engine/core/component.h"

namespace game {

class SpeccialPowerScript2 final : public engine::Component {
    ENGINE_COMPONENT(SpeccialPowerScript2)
public:
    // Starts the rise; a call while the power is already rising changes nothing.
    void ActivateStar();
    void CallDestroy();

    bool rising() const { return rising_; }

    static void Operations(engine::OperationTable<SpeccialPowerScript2>& ops);

private:
    bool rising_ = false;
};

}  // namespace game
