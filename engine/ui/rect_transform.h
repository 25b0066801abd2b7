// The place and size of an interface element inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) say where the element hangs; the pivot (0..1 of its
// own rectangle) is the point that sits at the anchors plus anchoredPosition; the size is the
// part of the parent between the anchors plus sizeDelta. All in canvas units.
//
// The element's Transform carries the result: its local position is the pivot's place in the
// parent's frame (whose origin is the parent's pivot), and the canvas maps canvas units to screen
// pixels. So the Transform's world position of any interface element is in screen pixels, and
// its scale and rotation apply about the pivot. Moving the Transform (a tween, SetParent) moves
// anchoredPosition with it; a change of the parent's size keeps anchoredPosition.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // The element's size, and its rectangle in its own frame (the pivot at the origin).
    Vec2 size() const;
    Rect rect() const;
    // Sets sizeDelta so that the element has this size.
    void SetSize(Vec2 size);

    RectTransform* parentRect() const;

    // Brings the Transform's local position in line with the anchors (done for every element
    // each frame, parents first, before presses are routed and before drawing).
    void Layout();
    // Everything of this element that Layout reads or writes (its parent's part is the
    // parent's own): while it stays the same, a layout would leave the element as it is.
    struct LayoutState {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, written, reference, local;
    };
    LayoutState layoutState() const;

    // Screen pixels (origin bottom-left) <-> the element's own frame.
    Vec2 ScreenToLocal(Vec2 screen) const;
    Vec2 LocalToScreen(Vec2 local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The smallest screen rectangle around the element (as drawn: scale and rotation included).
    Rect ScreenRect() const;

    void Awake() override;
    void Fields(FieldVisitor& f) override;

private:
    // Where the pivot hangs in the parent's frame before anchoredPosition is added.
    Vec2 AnchorReference() const;

    Vec2 anchoredPosition_;
    Vec2 written_;    // the local position Layout last wrote
    Vec2 reference_;  // the anchor reference it used
};

// The RectTransform of an object, added if it has none (interface components need one).
RectTransform& RequireRectTransform(GameObject& object);

}  // namespace engine
