/*
 * Moves a slider to the value received from the bus. Awake finds the slider on the same object,
 * and Start empties it before listening; TaskManagerAddBirds posts the birds at home divided by
 * three, so one bird gives a third.
 */
#include "game/task/slider_script_level_progress.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/messages/notification_bus.h"

namespace game {

void SliderScriptLevelProgress::Awake() {
    slider = GetComponent<engine::Slider>();
}

void SliderScriptLevelProgress::Start() {
    // Emptied before registering, so the reset can't wipe out a value that was received.
    if (slider) slider->SetValue(0);
    engine::Bus().Register(this, "SetSlider");
}

void SliderScriptLevelProgress::SetSlider(const engine::Notification& info) {
    const auto value = info.data.asFloat();
    if (!value) {
        // No data is ignored quietly; data of another kind is a scene fault worth hearing about.
        if (info.data.kind() != engine::Value::Kind::None)
            engine::Log::Warning("SetSlider expects a float, got " + info.data.ToString());
        return;
    }
    if (slider) slider->SetValue(*value);
}

void SliderScriptLevelProgress::Operations(engine::OperationTable<SliderScriptLevelProgress>& ops) {
    ops("SetSlider", &SliderScriptLevelProgress::SetSlider);
}

}  // namespace game
