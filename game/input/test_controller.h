// Makes the Spawner on `spawn` spawn once, on the first frame step while firsUp is set.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class TestController final : public engine::Component {
    ENGINE_COMPONENT(TestController)
public:
    engine::Ref<engine::GameObject> spawn;  // carries the Spawner
    bool firsUp = false;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("spawn", spawn);
        f("firsUp", firsUp);
    }
};

}  // namespace game
