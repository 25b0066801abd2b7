// An answer balloon of a task. The task level makes three per task, writes a number and a colour
// name on each and marks the right one. A press, while the balloons are open to presses,
// closes them, explodes the balloon in its colour and, 0.2 s later, reports "RightAnswer" or
// "WrongAnswer" and removes the balloon. The level explodes leftover balloons with DestroyBaloon.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routines/routine.h"
#include "game/core/global_enums.h"

namespace game {

class BaloonScript final : public engine::Component {
    ENGINE_COMPONENT(BaloonScript)
public:
    // The seconds between the explosion and the report: the child sees the balloon burst first.
    static constexpr float kReportDelay = 0.2f;

    // The balloon's colour name (on every balloon, despite the name).
    GlobalEnums::enumColorNames enumColorRightAnswer = GlobalEnums::enumColorNames::blue;
    bool rightAnswer = false;
    engine::Ref<engine::SpriteRenderer> sr;

    void OnTouchLogic();
    // Explodes the balloon and removes it, with no report.
    void DestroyBaloon();

    void Start() override;
    void OnPress() override { OnTouchLogic(); }
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<BaloonScript>& ops);

private:
    engine::Routine WaitingMethodAfterPressed(float delay);
    engine::Routine WaitingMethodAfterPressedWrong(float delay);
    engine::Routine ReportAndRemove(float delay, const char* message);
};

}  // namespace game
