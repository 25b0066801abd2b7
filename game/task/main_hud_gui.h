// A heads-up-display state holder: a countdown, a points value and a screen-corner anchor.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "game/task/location.h"
#include "game/task/texture_gui.h"

namespace game {

class MainHUDGui final : public engine::Component {
    ENGINE_COMPONENT(MainHUDGui)
public:
    bool isValid = false;
    float points = 1;
    int32_t touchCount = 0;
    std::string noGuiStyle;  // the name of an interface style; nothing reads it
    float timerCount = 10;   // seconds; may run below 0
    float origTimer = 0;     // timerCount when the component was made
    float maxTimer = 0;      // timerCount on the first frame
    Location topRight;
    engine::Ref<engine::Image> validateBtn;
    TextureGUI kill;
    engine::Vec2 killTextOffset{1, 10};

    // points x 100, truncated.
    int32_t Points() const { return static_cast<int32_t>(points * 100.0f); }
    void Reset() { timerCount = origTimer; }
    // The share of the first frame's countdown that is left (0 while that countdown was 0).
    float GetTimerPercent() const;

    void Awake() override;
    // (The engine's immediate-mode pass has no automatic layout to switch off.)
    void Start() override { maxTimer = timerCount; }
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<MainHUDGui>& ops);
};

}  // namespace game
