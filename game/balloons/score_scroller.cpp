#include "game/balloons/score_scroller.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {

void ScoreScroller::Update() {
    currentLerpTime += engine::Time::deltaTime();
    if (currentLerpTime > lerpTime) {
        currentLerpTime = lerpTime;
        engine::Destroy(gameObject());  // at the end of the frame: this frame still shows the end
    }
    // A lerpTime of 0 or less ends at once rather than dividing by zero.
    const float t = lerpTime > 0 ? currentLerpTime / lerpTime : 1.0f;
    SetAnchored(engine::Mathf::Lerp(startPos, endPos, t).xy());
    SetColor(engine::Mathf::Lerp(fadeColorFrom, fadeColorTo, 1.0f - std::cos(t * engine::Mathf::PI / 2)));
}

void ScoreScroller::Fields(engine::FieldVisitor& f) {
    FloatingText::Fields(f);
    f("currentLerpTime", currentLerpTime);
}

}  // namespace game
