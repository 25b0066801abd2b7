// An interface layer drawn over the world, covering the whole screen. Canvases draw in the order
// of sortingOrder (higher on top; equal ones in the order they were switched on); inside a canvas
// later elements of the hierarchy draw over earlier ones. A canvas inside another canvas is laid
// out and drawn as an element of the outer one.
#pragma once

#include "engine/core/component.h"

#include <cstdint>

namespace engine {

class RectTransform;

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int32_t sortingOrder = 0;

    // Screen pixels per canvas unit (from a CanvasScaler on the same object, else 1).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The outermost canvas this one belongs to (itself for a root canvas).
    Canvas* rootCanvas();
    RectTransform& rectTransform() const;

    // A root canvas covers the screen: centred on it, one canvas unit = scaleFactor pixels.
    void Layout();
    // Lays out every canvas of the running world now (otherwise done each frame).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
