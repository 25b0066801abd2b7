/*
 * Hands the component classes of the menus and interface controls to the engine's registry, one
 * call for each class.
 */
#include "game/ui/register_ui.h"

#include "engine/core/component_type.h"
#include "game/ui/add_sub_menu.h"
#include "game/ui/button_events.h"
#include "game/ui/button_level_events.h"
#include "game/ui/drop_down_panel.h"
#include "game/ui/gui_state_manager.h"
#include "game/ui/inactive_gui_manager.h"
#include "game/ui/localized_text_test.h"
#include "game/ui/main_menu2.h"
#include "game/ui/map_swipe.h"
#include "game/ui/menu_keys.h"
#include "game/ui/menu_music.h"
#include "game/ui/music_switch.h"
#include "game/ui/page_arrows.h"
#include "game/ui/rate_us_script.h"
#include "game/ui/slider_script.h"
#include "game/ui/toggle_events.h"
#include "game/ui/toggle_group_script.h"

namespace game {

// Call this before loading a scene that uses one of these components, since scene data refers to
// them by type name. For the same reason, renaming a class here also affects the scenes that name
// it. A new component in this group needs its header included above and its own line below.
void RegisterMenuTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MainMenu2>();
    ComponentRegistry::Register<AddSubMenu>();
    ComponentRegistry::Register<RateUsScript>();
    ComponentRegistry::Register<MapSwipe>();
    ComponentRegistry::Register<MenuKeys>();
    ComponentRegistry::Register<MenuMusic>();
    ComponentRegistry::Register<MusicSwitch>();
    ComponentRegistry::Register<PageArrows>();
    ComponentRegistry::Register<InactiveGUIManager>();
    ComponentRegistry::Register<DropDownPanel>();
    ComponentRegistry::Register<GUIStateManager>();
    ComponentRegistry::Register<ButtonEvents>();
    ComponentRegistry::Register<ButtonLevelEvents>();
    ComponentRegistry::Register<ToggleEvents>();
    ComponentRegistry::Register<ToggleGroupScript>();
    ComponentRegistry::Register<SliderScript>();
    ComponentRegistry::Register<LocalizedText_test>();
}

}  // namespace game
