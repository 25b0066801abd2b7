/*
 * Turns the radius and offset into a circle in the body's frame, from which Collider2D::Refresh
 * makes the fixture.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMinRadius = 0.001f;  // below this a circle has no shape
}

bool CircleCollider2D::MakeShape(const Affine2D& toBody, ColliderShape& out) const {
    // Lengths of the mapped axes: scale (2, 3) with radius 0.5 gives r = 1.5.
    const float sx = std::sqrt(toBody.a * toBody.a + toBody.b * toBody.b);
    const float sy = std::sqrt(toBody.c * toBody.c + toBody.d * toBody.d);
    const float r = radius * std::max(sx, sy);
    // Also refuses a negative or NaN radius.
    if (!(r >= kMinRadius)) return false;
    out.kind = ColliderShape::Kind::Circle;
    const Vec3 c = toBody.Apply(Vec3(offset));
    out.center = c.xy();
    out.radius = r;
    return true;
}

void CircleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("radius", radius);
}

}  // namespace engine
