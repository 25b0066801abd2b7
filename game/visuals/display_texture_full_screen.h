// A texture drawn over the whole screen with an adjustable tint; its alpha is nudged up and down
// by steps that may overshoot 0 or 1 by less than a step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/task/texture_gui.h"

namespace game {

class DisplayTextureFullScreen final : public engine::Component {
    ENGINE_COMPONENT(DisplayTextureFullScreen)
public:
    TextureGUI graphic;
    engine::Color GUIColor = engine::Color{0, 0, 0, 1};

    void setStartColor(engine::Color color) { GUIColor = color; }
    engine::Color getColor() const { return GUIColor; }
    void AlphaUp(float change);
    void AlphaDown(float change);
    // Moves the alpha away from one half.
    void setDelay(float delay);

    void Start() override { GUIColor = engine::Color{0, 0, 0, 1}; }
    void OnGUI() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<DisplayTextureFullScreen>& ops);
};

}  // namespace game
