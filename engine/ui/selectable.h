// The base of the controls a child can press (buttons, toggles, sliders): whether it accepts
// input, and how it looks while normal, pressed or switched off. A pressed control shows darker
// and slightly smaller; a control that does not accept input shows greyed out. It still catches
// touches then, so a locked button never lets a press fall through to the world behind it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};
    float colorMultiplier = 1;
    void Fields(FieldVisitor& f) {
        f("normalColor", normalColor);
        f("pressedColor", pressedColor);
        f("disabledColor", disabledColor);
        f("colorMultiplier", colorMultiplier);
    }
};

class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class VisualState { Normal, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the graphic tinted by the state; the own one when unset
    ColorBlock colors;
    float pressedScale = 0.94f;  // drawn this much smaller while pressed

    // The own flag and every canvas group above the control.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    VisualState visualState() const;
    // The scale the drawing applies about the pivot (pressedScale while pressed, else 1).
    float drawScale() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Its look follows its state, which only presses and callers change: nothing is timed.
    std::optional<double> SecondsUntilDue() const override { return kNeverDue; }
    void Fields(FieldVisitor& f) override;

protected:
    // Applies the state's tint to the target graphic (called before drawing, every frame).
    void RefreshVisual();

private:
    bool pressed_ = false;
};

}  // namespace engine
