/*
 * Derives world position, turn and scale from local values by walking up the parents. WorldMatrix
 * keeps its product, which position, SetPosition and the point conversions read; rotation and
 * scale are summed or multiplied along the chain instead. A write to a local value or to the
 * parent must be followed by Moved, or this transform and those below it go on returning the old
 * matrix.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The result applies o first and then this map, so a parent's matrix stands on the left. With a
// parent at 5 with scale 2 and a child at x = 3, tx becomes 2 * 3 + 5 = 11.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    Affine2D r;
    if (std::fabs(det) < 1e-12f) {  // a zero scale cannot be undone; keep the translation only
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the offset along the inverted axes. For scale 2 and tx = 4, r.a is 0.5 and r.tx is
    // -2, so a world x of 6 returns to 0.5 * 6 - 2 = 1.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Affine2D Transform::LocalMatrix() const {
    const float rad = localRotation_ * Mathf::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine2D m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    return m;
}

Affine2D Transform::WorldMatrix() const {
    if (worldKept_) return worldMatrix_;
    Affine2D m = LocalMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    worldMatrix_ = m;
    worldKept_ = true;
    return m;
}

// Goes through the whole subtree, even where a matrix is already dropped, so the cost of a move
// grows with what hangs below.
void Transform::Moved() {
    worldKept_ = false;
    for (Transform* child : children_) child->Moved();
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->WorldMatrix().Apply(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world;
    Moved();
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
    Moved();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Vec3 Transform::up() const {
    const Vec2 v = Mathf::Rotate({0, 1}, rotation());
    return {v.x, v.y, 0};
}

Vec3 Transform::right() const {
    const Vec2 v = Mathf::Rotate({1, 0}, rotation());
    return {v.x, v.y, 0};
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    const Vec2 v = Mathf::Rotate(local.xy(), rotation());
    return {v.x, v.y, local.z};
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    if (worldSpace) {
        SetPosition(position() + delta);
    } else {
        SetPosition(position() + TransformDirection(delta));
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the parent links free of loops; the upward
    // walks rely on that to end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before the link changes, since all three depend on the old parents.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    Moved();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // A parent axis scaled to 0 has no quotient, so the world scale is stored as it is.
        // Otherwise a world scale of 6 under a parent scale of 2 gives a local 3.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        Moved();
    }
    owner_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return World::Current().RootIndex(&owner_);
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after this child was taken out: among 3 siblings the size is now 2, so index 5 puts
    // it last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    if (World* world = World::CurrentOrNull()) world->NoteShapeChanged();
}

// Each part takes the first child of that name, with no going back to try a namesake. An empty
// path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_.name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace engine
