// Position, rotation about z and scale of a game object, local to its parent. The z coordinate
// is kept (drawing order uses it) but rotations are about the screen's normal only.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) plus a z offset.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
};

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject* gameObject() const { return &owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Moved();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world rotation about z, degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec3 up() const;     // world direction of the local y axis (unit)
    Vec3 right() const;  // world direction of the local x axis (unit)

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(float degrees) {
        localRotation_ += degrees;
        Moved();
    }

    Affine2D LocalMatrix() const;
    // The walk up the parents, kept until this transform or one above it moves, turns, scales or
    // changes parent (drawing asks for the same matrices many times a frame, and still things keep
    // theirs from frame to frame).
    Affine2D WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec3 TransformDirection(Vec3 local) const;

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the object keeps its world position, rotation and scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by relative path ("Panel/Button"), or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

private:
    friend class World;
    friend class GameObject;
    // Every write to a transform's place, turn, scale or parent lets go of the world matrix kept
    // by it and by everything below it (each kept its own walk, so each must let go).
    void Moved();
    mutable bool worldKept_ = false;
    mutable Affine2D worldMatrix_;
    GameObject& owner_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
