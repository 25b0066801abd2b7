// Makes the interface's component types known to scene data.
#pragma once

namespace engine {

// RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button, Toggle, ToggleGroup,
// Slider, LocalizedText.
void RegisterUiTypes();

}  // namespace engine
