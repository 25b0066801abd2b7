// An area the child presses to launch a tint shot at the pressed point: the press announces the
// world point as "MonsterLaunchTint" (a 3D vector, z 0). With more than one finger down it is not
// clear which point was meant, so the last point is announced again. The area also switches off
// one marked object once its countdown has run out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace game {

class HitArea final : public engine::Component {
    ENGINE_COMPONENT(HitArea)
public:
    static constexpr float kMaxTimer = 10;

    engine::Vec3 pos;                                   // the last pressed world point
    float timerElement = 0;                             // seconds left on the countdown
    engine::Ref<engine::Transform> activatedTransform;  // switched off when the countdown ends

    void LounchPen();

    void OnPress() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<HitArea>& ops) { ops("LounchPen", &HitArea::LounchPen); }

private:
    void TakePressedPoint();
};

}  // namespace game
