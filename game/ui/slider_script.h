// The difficulty as a slider: it starts on the stored difficulty; moving it sets the difficulty
// to the whole part of its value, clicks and stores the progress at once.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/slider.h"

namespace game {

class SliderScript final : public engine::Component {
    ENGINE_COMPONENT(SliderScript)
public:
    engine::Ref<engine::Slider> slider;

    void ListenerMethod(float value);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("slider", slider); }
    static void Operations(engine::OperationTable<SliderScript>& ops) {
        ops("ListenerMethod", &SliderScript::ListenerMethod);
    }
};

}  // namespace game
