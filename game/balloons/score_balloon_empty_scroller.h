// A floating text of the bonus stage: it rises and fades with the in-out-sine ease, then hands
// its points to the bonus counter (without a pop-up) and removes itself.
#pragma once

#include <cstdint>

#include "game/balloons/floating_text.h"

namespace game {

class ScoreBalloonEmptyScroller final : public FloatingText {
    ENGINE_COMPONENT(ScoreBalloonEmptyScroller)
public:
    int32_t scoreValue = 0;

    // Posts the points and removes the text; only the first call counts.
    void SetBalloonsNoPopUpToMenu();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ScoreBalloonEmptyScroller>& ops);
};

}  // namespace game
