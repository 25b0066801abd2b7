// A second placement of an interface element for landscape screens. The RectTransform's own
// values are the portrait placement; on a canvas wider than tall the landscape values below take
// their place, and they go back when the canvas turns portrait again. The switch happens only
// when the orientation changes, so a move made in between (a tween) is kept until then.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class OrientationLayout final : public Component {
    ENGINE_COMPONENT(OrientationLayout)
public:
    struct Placement {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchoredPosition;
        Vec2 sizeDelta{100, 100};
        float scale = 1;  // uniform local scale about the pivot (a corner button grown for landscape)
    };

    Placement landscape;

    // Puts the element in the placement for this orientation (called by the layout pass, before
    // the element is laid out).
    void Apply(bool isLandscape);
    bool appliedLandscape() const { return applied_ == 1; }

    void Fields(FieldVisitor& f) override;

private:
    Placement portrait_;
    int applied_ = -1;  // -1 not yet, 0 portrait, 1 landscape
};

}  // namespace engine
