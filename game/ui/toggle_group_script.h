// The difficulty as a group of toggles: toggle i stands for difficulty i + 1. When the scene
// starts the toggle of the stored difficulty is switched on; switching a toggle on sets the
// difficulty (the next screen change stores it).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/toggle.h"

#include <vector>

namespace game {

class ToggleGroupScript final : public engine::Component {
    ENGINE_COMPONENT(ToggleGroupScript)
public:
    std::vector<engine::Ref<engine::Toggle>> tg;

    void ToggleClicked(int32_t toggleNo);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("tg", tg); }
    static void Operations(engine::OperationTable<ToggleGroupScript>& ops) {
        ops("ToggleClicked", &ToggleGroupScript::ToggleClicked);
    }
};

}  // namespace game
