// The mouse's counterpart of TouchLogicV2: CheckTouches() sorts the primary button into the same
// hooks, those of the object's own interface picture when the pointer is over it and those for
// anywhere otherwise. The engine does not call CheckTouches(); a derived component does.
//
// Over the picture the hooks follow the button's state as they always have: held calls
// OnTouchBegan, released OnTouchEnded, and the press itself OnTouchMoved.
#pragma once

#include "engine/core/component.h"

namespace game {

class TouchLogicV2_mouse : public engine::Component {
    ENGINE_COMPONENT(TouchLogicV2_mouse)
public:
    inline static int32_t currTouch = 0;
    int32_t touch2Watch = 64;

    virtual void OnNoTouches() {}
    virtual void OnTouchBegan();
    virtual void OnTouchEnded() {}
    virtual void OnTouchMoved() {}
    virtual void OnTouchBeganAnywhere() {}
    virtual void OnTouchEndedAnywhere() {}
    virtual void OnTouchMovedAnywhere();
    virtual void OnTouchStayedAnywhere() {}

    void CheckTouches();

    void Fields(engine::FieldVisitor& f) override { f("touch2Watch", touch2Watch); }
    static void Operations(engine::OperationTable<TouchLogicV2_mouse>& ops) {
        ops("CheckTouches", &TouchLogicV2_mouse::CheckTouches);
    }

private:
    void OnElement();
    void Anywhere();
};

}  // namespace game
