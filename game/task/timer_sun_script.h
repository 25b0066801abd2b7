// The task timer drawn as a sun: it sinks on a straight line from where it stands at the start
// to the horizon point while the time of a task or a balloon rain runs out. The task level moves
// it every frame; between tasks it stays where it was last put.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class TimerSunScript final : public engine::Component {
    ENGINE_COMPONENT(TimerSunScript)
public:
    engine::Ref<engine::GameObject> sun;
    engine::Vec3 startPos;
    engine::Vec3 endPos;  // x and y of the horizon; z is not used
    engine::Ref<engine::GameObject> horison;

    // 0: the full time is left (the sun at its start); 1: the time is up (at the horizon).
    // Values outside 0..1 are clamped; the sun keeps its own depth.
    void MoveSun(float timerPosition);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<TimerSunScript>& ops);

private:
    void TakeEnds();
    bool endsTaken_ = false;
};

}  // namespace game
