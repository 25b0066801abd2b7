// A circle collider. A non-uniform scale uses the larger of the two axes for the radius.
#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& f) override;

protected:
    bool MakeShape(const Affine2D& toBody, ColliderShape& out) const override;
};

}  // namespace engine
