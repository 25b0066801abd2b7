// What the floating score texts share: on their first frame they note where they stand, where a
// rise of moveDistance takes them, and their colour faded to transparent.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class FloatingText : public engine::Component {
public:
    float moveDistance = 100;  // canvas units
    float lerpTime = 2.5f;     // seconds of the rise and fade
    engine::Color fadeColorFrom;
    engine::Color fadeColorTo;
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    engine::Ref<engine::RectTransform> rt;
    engine::Ref<engine::Text> text;

    void Fields(engine::FieldVisitor& f) override;

protected:
    // The first-frame set-up of both kinds.
    void NoteStartAndEnd();
    engine::Vec2 anchored() const;
    void SetAnchored(engine::Vec2 position);
    engine::Color color() const;
    void SetColor(engine::Color c);
};

}  // namespace game
