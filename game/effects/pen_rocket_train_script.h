// A rocket the player switches on and off by pressing it. While on, tilting the device pushes
// it (harder the more it is tilted, with a lift upwards) and turns it towards the tilt; its
// child "SmokeTrail" shows a smoke trail. While off, only the physics moves it.
#pragma once

#include "engine/core/component.h"

namespace game {

class PenRocketTrainScript final : public engine::Component {
    ENGINE_COMPONENT(PenRocketTrainScript)
public:
    static constexpr const char* kTrailName = "SmokeTrail";

    bool activated = false;
    float force = 2;

    void GoToTarget();

    void OnPress() override;
    void Update() override { GoToTarget(); }
    void Fields(engine::FieldVisitor& f) override {
        f("activated", activated);
        f("force", force);
    }
    static void Operations(engine::OperationTable<PenRocketTrainScript>& ops);

private:
    void ShowTrail(bool on);
};

}  // namespace game
