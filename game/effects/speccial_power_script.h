// A special power that, from its first frame, rises to the top of the sky with a bounce and is
// then removed (2.5 s in all).
#pragma once

#include "engine/core/component.h"

namespace game {

class SpeccialPowerScript final : public engine::Component {
    ENGINE_COMPONENT(SpeccialPowerScript)
public:
    void CallDestroy();

    void Start() override;
    static void Operations(engine::OperationTable<SpeccialPowerScript>& ops);
};

}  // namespace game
