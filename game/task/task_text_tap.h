// Sits on the task text and turns a tap on it into "read the sum again".
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace game {

class TaskReader;

class TaskTextTap final : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(TaskTextTap)
public:
    engine::Ref<TaskReader> reader;

    void OnPointerClick(const engine::PointerEvent&) override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
