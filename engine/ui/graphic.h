// The base of everything an interface element shows (images, texts). A graphic draws inside its
// RectTransform and, if raycastTarget is on, catches touches there.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

#include <cstdint>

namespace engine {

class Canvas;
class Painter;
class RectTransform;

// Where and how one graphic is drawn this frame.
struct UiDrawContext {
    Affine2D toScreen;  // the element's own frame -> screen pixels (origin bottom-left)
    float alpha = 1;    // of the canvas groups above it
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The canvas the graphic belongs to, or nullptr when it hangs outside any canvas.
    Canvas* canvas() const;

    // A multiplier a control's state puts on the colour (pressed darker, disabled grey).
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    // Shown (1) or hidden (0) by a control, without touching the colour (a toggle's check mark).
    void SetShownAlpha(float alpha) { shownAlpha_ = alpha; }
    float shownAlpha() const { return shownAlpha_; }
    // The colour as drawn: colour x state tint, alpha x shown alpha x the groups' alpha.
    Color DrawnColor(float groupAlpha) const;

    // Whether the point (screen pixels) falls inside the graphic's rectangle.
    virtual bool Raycast(Vec2 screenPoint) const;
    virtual void Draw(Painter& painter, const UiDrawContext& context) = 0;
    // A summary of what Draw would show under the same context (the colours, the rectangle and
    // the kind's own content); 0 when the kind cannot tell, which counts as changing every frame.
    uint64_t DrawState() const;

    // Screen pixels per unit of the element's frame under this map (its mean scale).
    static float ScaleOf(const Affine2D& toScreen);

    void Awake() override;
    void Fields(FieldVisitor& f) override;

protected:
    // What a kind of graphic adds to DrawState (its picture, its text); 0: unknown.
    virtual uint64_t ContentState() const { return 0; }

private:
    Color stateTint_ = Color::White();
    float shownAlpha_ = 1;
};

}  // namespace engine
