#include "game/task/slider_script_level_progress.h"

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"

namespace game {

void SliderScriptLevelProgress::Awake() {
    slider = GetComponent<engine::Slider>();
}

void SliderScriptLevelProgress::Start() {
    if (slider) slider->SetValue(0);
    engine::Bus().Register(this, "SetSlider");
}

void SliderScriptLevelProgress::SetSlider(const engine::Notification& info) {
    const auto value = info.data.asFloat();
    if (value && slider) slider->SetValue(*value);
}

void SliderScriptLevelProgress::Operations(engine::OperationTable<SliderScriptLevelProgress>& ops) {
    ops("SetSlider", &SliderScriptLevelProgress::SetSlider);
}

}  // namespace game
