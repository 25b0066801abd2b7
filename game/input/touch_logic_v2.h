// A base for components that react to touches: every frame it sorts each touch into the hooks
// below, first those for a touch on the object's own interface picture (its Graphic), then those
// for a touch anywhere. A component derives from it and overrides the hooks it needs.
#pragma once

#include "engine/core/component.h"
#include "engine/platform/touch.h"

namespace game {

class TouchLogicV2 : public engine::Component {
    ENGINE_COMPONENT(TouchLogicV2)
public:
    inline static int32_t currTouch = 0;  // index of the touch being handled
    int32_t touch2Watch = 64;            // index of the touch that began on this element

    // The hooks, in the order of their declaration.
    virtual void OnNoTouches() {}
    virtual void OnTouchBegan();
    virtual void OnTouchEnded() {}
    virtual void OnTouchMoved() {}
    virtual void OnTouchBeganAnywhere() {}
    virtual void OnTouchEndedAnywhere() {}
    virtual void OnTouchMovedAnywhere() {}
    virtual void OnTouchStayedAnywhere() {}

    void Update() override;
    void Fields(engine::FieldVisitor& f) override { f("touch2Watch", touch2Watch); }

private:
    bool OnOwnPicture(engine::Vec2 screen) const;
    void OnElement(int32_t index, engine::TouchPhase phase);
    void Anywhere(engine::TouchPhase phase);
};

}  // namespace game
