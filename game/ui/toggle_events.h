// Makes a toggle click audibly: one click sound when it goes off, two overlapping ones when it
// comes on.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace game {

class ToggleEvents final : public engine::Component {
    ENGINE_COMPONENT(ToggleEvents)
public:
    engine::Ref<engine::Toggle> toggle;

    void ChangeValue(bool IsChecked);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("toggle", toggle); }
    static void Operations(engine::OperationTable<ToggleEvents>& ops) { ops("ChangeValue", &ToggleEvents::ChangeValue); }
};

}  // namespace game
