/*
 * Registers the balloon, counter, effect, sound, mover and background components with the engine's
 * registry, as one step of RegisterAll. A component added to this group needs both its header
 * above and its own line in the function.
 */
#include "game/register_balloons.h"

#include "engine/core/component_type.h"
#include "game/audio/sound_manager.h"
#include "game/balloons/baloon_empty_script.h"
#include "game/balloons/baloon_script.h"
#include "game/balloons/green_stars_adder.h"
#include "game/balloons/score_adder.h"
#include "game/balloons/score_balloon_empty_scroller.h"
#include "game/balloons/score_scroller.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/effects/pen_rocket_train_script.h"
#include "game/effects/rocket_script.h"
#include "game/effects/special_effects_helper.h"
#include "game/input/letter_ai_movement_script.h"
#include "game/visuals/background.h"
#include "game/visuals/repeat_sprite_boundary.h"

namespace game {

void RegisterBalloonTypes() {
    using engine::ComponentRegistry;
    // AnswerBalloon looks for this type on an answer balloon or below it, to mark the right one,
    // name its colour and explode it.
    ComponentRegistry::Register<BaloonScript>();
    ComponentRegistry::Register<BaloonEmptyScript>();
    ComponentRegistry::Register<ScoreAdder>();
    ComponentRegistry::Register<ScoreScroller>();
    ComponentRegistry::Register<ScoreBalloonEmptyScroller>();
    ComponentRegistry::Register<GreenStarsAdder>();
    ComponentRegistry::Register<SpecialEffectsHelper>();
    ComponentRegistry::Register<PenRocketRainMovementScript>();
    ComponentRegistry::Register<RocketScript>();
    ComponentRegistry::Register<PenRocketTrainScript>();
    ComponentRegistry::Register<SoundManager>();
    // AnswerBalloon::StartDrifting looks for this type on the balloon's own object and does
    // nothing when it is not there.
    ComponentRegistry::Register<LetterAIMovementScript>();
    ComponentRegistry::Register<Background>();
    ComponentRegistry::Register<RepeatSpriteBoundary>();
}

}  // namespace game
