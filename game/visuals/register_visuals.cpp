/*
 * Hands nine visual component classes to the engine's registry, one template call for each. The
 * class itself is the template argument, so its header has to be included here, and a new visual
 * component needs both an include and a line in the function.
 */
#include "game/visuals/register_visuals.h"

#include "engine/core/component_type.h"
#include "game/visuals/background.h"
#include "game/visuals/camera_fade.h"
#include "game/visuals/display_texture_full_screen.h"
#include "game/visuals/fading.h"
#include "game/visuals/grab_texture.h"
#include "game/visuals/repeat_sprite_boundary.h"
#include "game/visuals/zoom_in_camera.h"

namespace game {

void RegisterVisualTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Background>();
    ComponentRegistry::Register<RepeatSpriteBoundary>();
    ComponentRegistry::Register<Fading>();
    ComponentRegistry::Register<CameraFadeOverlay>();
    ComponentRegistry::Register<CameraFade>();
    ComponentRegistry::Register<CameraZoom>();
    ComponentRegistry::Register<ZoomInCamera>();
    ComponentRegistry::Register<DisplayTextureFullScreen>();
    ComponentRegistry::Register<GrabTexture>();
}

}  // namespace game
