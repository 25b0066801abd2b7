/*
 * Registers the component types of the parents' gate and page, then adds the installer that opens
 * the play history when the runtime installs it.
 */
#include "game/parents/register_parents.h"

#include "engine/core/component_type.h"
#include "game/parents/parents_gate.h"
#include "game/parents/parents_page.h"
#include "game/parents/play_recorder.h"
#include "game/parents/score_chart.h"

namespace game {

void RegisterParentsTypes() {
    engine::ComponentRegistry::Register<ParentsGate>();
    engine::ComponentRegistry::Register<ScoreChart>();
    engine::ComponentRegistry::Register<ParentsPage>();
    RegisterPlayRecorder();
}

}  // namespace game
