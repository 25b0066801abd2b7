// A rectangle collider, `size` wide and high in the object's local space (rotated and scaled
// with the transform).
#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};

    void Fields(FieldVisitor& f) override;

protected:
    bool MakeShape(const Affine2D& toBody, ColliderShape& out) const override;
};

}  // namespace engine
