#include "engine/physics/box_collider_2d.h"

#include <cmath>

namespace engine {

namespace {
// Box2D cannot hold a polygon thinner than a few of its tolerances; such a box has no shape.
constexpr float kMinSide = 0.01f;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

bool BoxCollider2D::MakeShape(const Affine2D& toBody, ColliderShape& out) const {
    const Vec2 e1 = toBody.ApplyVector({size.x, 0});
    const Vec2 e2 = toBody.ApplyVector({0, size.y});
    const float l1 = e1.Length(), l2 = e2.Length();
    if (!(l1 >= kMinSide && l2 >= kMinSide)) return false;
    if (std::fabs(Cross(e1, e2)) < 0.01f * l1 * l2) return false;  // squashed flat by a skew
    const Vec2 h{size.x / 2, size.y / 2};
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    out.kind = ColliderShape::Kind::Polygon;
    out.pointCount = 4;
    for (size_t i = 0; i < 4; ++i) out.points[i] = toBody.Apply(Vec3(offset + corners[i])).xy();
    return true;
}

void BoxCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size);
}

}  // namespace engine
