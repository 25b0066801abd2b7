/*
 * Enters the component types of this group in the engine's registry, one call per type. The
 * registration has to run before scene data that names these types is read.
 */
#include "game/input/register_input.h"

#include "engine/core/component_type.h"
#include "game/input/drag_object.h"
#include "game/input/hit_area.h"
#include "game/input/joystick_input.h"
#include "game/input/letter_ai_movement_script.h"
#include "game/input/pinch_zoom.h"
#include "game/input/scroll.h"
#include "game/input/spawn_by_swipe.h"
#include "game/input/spawner.h"
#include "game/input/swipe_gesture.h"
#include "game/input/test_controller.h"
#include "game/input/touch_logic_v2.h"
#include "game/input/touch_logic_v2_mouse.h"

namespace game {

// The types are template arguments, so the list is fixed at compile time and each one needs its
// header included above. A new component of this group needs both its include and its own line
// here to be found by name.
void RegisterTouchTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<swipeGesture>();
    ComponentRegistry::Register<PinchZoom>();
    ComponentRegistry::Register<DragObject>();
    ComponentRegistry::Register<JoystickInput>();
    ComponentRegistry::Register<scroll>();
    ComponentRegistry::Register<TouchLogicV2>();
    ComponentRegistry::Register<TouchLogicV2_mouse>();
    ComponentRegistry::Register<SpawnBySwipe>();
    ComponentRegistry::Register<HitArea>();
    ComponentRegistry::Register<Spawner>();
    ComponentRegistry::Register<TestController>();
    ComponentRegistry::Register<LetterAIMovementScript>();
}

}  // namespace game
