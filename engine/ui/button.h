// A button: a release over the button it was pressed on is a click, which fires onClick, as long
// as the button accepts input.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button final : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // What a click does (also for automation and tests that click without a pointer).
    void Press();

    void OnPointerClick(const PointerEvent& e) override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<Button>& ops);
};

}  // namespace engine
