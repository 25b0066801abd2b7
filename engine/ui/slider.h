// A value between minValue and maxValue that a pointer drags along the slider. With wholeNumbers
// the value snaps to the nearest whole number (halves to the even neighbour). The fill and the
// handle follow the value; a drag measures along the handle's track (the handle's parent), or
// the fill's, or the slider itself.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const;
    void SetValue(float v);  // fires onValueChanged when the value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void Start() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<Slider>& ops);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void DragTo(Vec2 screen);
    void PlaceFillAndHandle();
    bool reversed() const;
    int axis() const;  // 0 horizontal, 1 vertical

    float value_ = 0;
};

}  // namespace engine
