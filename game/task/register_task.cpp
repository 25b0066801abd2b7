/*
 * Hands the task level's component types to the engine's registry, one call for each type, and
 * creates no instances itself.
 */
#include "game/task/register_task.h"

#include "engine/core/component_type.h"
#include "game/task/answer_reveal.h"
#include "game/task/birdy_script.h"
#include "game/task/counting_aid.h"
#include "game/task/main_hud_gui.h"
#include "game/task/number_object.h"
#include "game/task/slider_script_level_progress.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_reader.h"
#include "game/task/task_text_tap.h"
#include "game/task/timer_sun_script.h"

namespace game {

void RegisterTaskTypes() {
    engine::ComponentRegistry::Register<TaskManagerAddBirds>();
    engine::ComponentRegistry::Register<BirdyScript>();
    engine::ComponentRegistry::Register<TimerSunScript>();
    engine::ComponentRegistry::Register<SliderScriptLevelProgress>();
    engine::ComponentRegistry::Register<NumberObject>();
    engine::ComponentRegistry::Register<MainHUDGui>();
    // TaskManagerAddBirds adds TaskReader, AnswerReveal and CountingAid to its own object at
    // start, so a level gets them even when its scene data doesn't name them.
    engine::ComponentRegistry::Register<TaskReader>();
    engine::ComponentRegistry::Register<AnswerReveal>();
    engine::ComponentRegistry::Register<CountingAid>();
    engine::ComponentRegistry::Register<TaskTextTap>();
}

}  // namespace game
