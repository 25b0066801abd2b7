#include "game/task/timer_sun_script.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"

namespace game {

namespace {
// Exact at both ends, so that the sun stands on the horizon point when the time is up.
float Blend(float a, float b, float t) {
    return t >= 1.0f ? b : a + (b - a) * t;
}
}  // namespace

// The ends are read once: on the first frame, or at a call that comes before it (the level may
// drive the sun in the frame it appears), before the sun has moved.
void TimerSunScript::Start() {
    if (!endsTaken_) TakeEnds();
}

void TimerSunScript::TakeEnds() {
    endsTaken_ = true;
    if (sun) startPos = sun->transform().position();
    if (horison) {
        const engine::Vec3 h = horison->transform().position();
        endPos = {h.x, h.y, 0};
    }
}

void TimerSunScript::MoveSun(float timerPosition) {
    if (!endsTaken_) TakeEnds();
    if (!sun) return;
    const float t = engine::Mathf::Clamp01(timerPosition);
    sun->transform().SetPosition(
        {Blend(startPos.x, endPos.x, t), Blend(startPos.y, endPos.y, t), startPos.z});
}

void TimerSunScript::Fields(engine::FieldVisitor& f) {
    f("sun", sun);
    f("startPos", startPos);
    f("endPos", endPos);
    f("horison", horison);
}

void TimerSunScript::Operations(engine::OperationTable<TimerSunScript>& ops) {
    ops("MoveSun", &TimerSunScript::MoveSun);
}

}  // namespace game
