/*
 * Hands the interface's component types to ComponentRegistry, one Register call for each.
 * Selectable appears only through the controls built on it, such as Toggle and Slider, and has no
 * call of its own. A new interface component needs its own call in RegisterUiTypes, or the
 * registry does not hear of it from here.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/component_type.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void RegisterUiTypes() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<LocalizedText>();
    ComponentRegistry::Register<OrientationLayout>();
}

}  // namespace engine
