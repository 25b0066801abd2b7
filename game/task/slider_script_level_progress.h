// A slider that shows the level's progress as a value sent on the bus ("SetSlider", a float).
#pragma once

#include "engine/core/component.h"
#include "engine/messages/notification.h"
#include "engine/ui/slider.h"

namespace game {

class SliderScriptLevelProgress final : public engine::Component {
    ENGINE_COMPONENT(SliderScriptLevelProgress)
public:
    engine::Ref<engine::Slider> slider;

    // Sets the slider to the float carried; any other payload, or none, is ignored.
    void SetSlider(const engine::Notification& info);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("slider", slider); }
    static void Operations(engine::OperationTable<SliderScriptLevelProgress>& ops);
};

}  // namespace game
