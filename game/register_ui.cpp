/*
 * Registers the interface side of the game with the engine's registry, split into menus, controls
 * and screen effects. The three helpers are private to this file and run only through
 * RegisterUiTypes, which also brings in the built-in player's menu part. A component added here
 * needs its header above and a line in the helper it belongs to.
 */
#include "game/register_ui.h"

#include "engine/core/component_type.h"
#include "game/audio/animated_gifsimulator.h"
#include "game/autoplay/menu_player.h"
#include "game/ui/add_sub_menu.h"
#include "game/ui/button_events.h"
#include "game/ui/button_level_events.h"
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
#include "game/visuals/camera_fade.h"
#include "game/visuals/display_texture_full_screen.h"
#include "game/visuals/grab_texture.h"
#include "game/visuals/zoom_in_camera.h"

namespace game {

namespace {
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
}

void RegisterControlTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<InactiveGUIManager>();
    ComponentRegistry::Register<GUIStateManager>();
    ComponentRegistry::Register<ButtonEvents>();
    ComponentRegistry::Register<ButtonLevelEvents>();
    ComponentRegistry::Register<ToggleEvents>();
    ComponentRegistry::Register<ToggleGroupScript>();
    ComponentRegistry::Register<SliderScript>();
    // The underscore is part of the class name, although the header's name is written differently.
    ComponentRegistry::Register<LocalizedText_test>();
    ComponentRegistry::Register<AnimatedGifsimulator>();
}

void RegisterScreenEffectTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CameraFadeOverlay>();
    ComponentRegistry::Register<CameraFade>();
    // No header above carries this class's name, so it comes in through one of the others; an
    // include that looks unused may be the one this line needs.
    ComponentRegistry::Register<CameraZoom>();
    ComponentRegistry::Register<ZoomInCamera>();
    ComponentRegistry::Register<DisplayTextureFullScreen>();
    ComponentRegistry::Register<GrabTexture>();
}
}  // namespace

void RegisterUiTypes() {
    RegisterMenuTypes();
    RegisterControlTypes();
    RegisterScreenEffectTypes();
    // Declared outside this file, unlike the three calls before it.
    RegisterMenuPlayers();
}

}  // namespace game
