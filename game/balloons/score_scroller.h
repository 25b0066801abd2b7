// A floating text that rises moveDistance over lerpTime seconds at an even pace while it fades
// out, slowly at first and fastest at the end, and then removes itself.
#pragma once

#include "game/balloons/floating_text.h"

namespace game {

class ScoreScroller final : public FloatingText {
    ENGINE_COMPONENT(ScoreScroller)
public:
    float currentLerpTime = 0;  // seconds since the first frame, at most lerpTime

    void Start() override { NoteStartAndEnd(); }
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
