// A level menu's best scores: the four ranges of its operation, written once when it is created.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class AddSubMenu final : public engine::Component {
    ENGINE_COMPONENT(AddSubMenu)
public:
    bool isAdd = true;
    engine::Ref<engine::Text> topScore10;
    engine::Ref<engine::Text> topScore20;
    engine::Ref<engine::Text> topScore50;
    engine::Ref<engine::Text> topScore100;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
