/*
 * Registers the component classes of the balloons and counters with the engine's registry, one
 * call for each class. The work is done when RegisterBalloonTypes is called, not at static
 * initialization.
 */
#include "game/balloons/register_balloons.h"

#include "engine/core/component_type.h"
#include "game/balloons/baloon_empty_script.h"
#include "game/balloons/baloon_flying_script.h"
#include "game/balloons/answer_balloon_spacing.h"
#include "game/balloons/baloon_script.h"
#include "game/balloons/green_stars_adder.h"
#include "game/balloons/score_adder.h"
#include "game/balloons/score_balloon_empty_scroller.h"
#include "game/balloons/score_scroller.h"
#include "game/balloons/rain_drift.h"

namespace game {

void RegisterBalloonTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BaloonScript>();
    ComponentRegistry::Register<AnswerBalloonSpacing>();
    ComponentRegistry::Register<RainDrift>();
    ComponentRegistry::Register<BaloonEmptyScript>();
    ComponentRegistry::Register<BaloonFlyingScript>();
    ComponentRegistry::Register<ScoreAdder>();
    // ScoreScroller and the class after it derive from FloatingText, which has no line here
    // because it is only their shared base.
    ComponentRegistry::Register<ScoreScroller>();
    ComponentRegistry::Register<ScoreBalloonEmptyScroller>();
    ComponentRegistry::Register<GreenStarsAdder>();
}

}  // namespace game
