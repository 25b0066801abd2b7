// An object the child drags with one finger: a press on its collider picks it up, the first
// finger's movement moves it (dragSpeed world units per pixel), and it stays within 0.9 of the
// visible area's half-width and top. Lifting the finger, or the system taking the touch away,
// puts it down.
#pragma once

#include "engine/core/component.h"

namespace game {

class DragObject final : public engine::Component {
    ENGINE_COMPONENT(DragObject)
public:
    static constexpr float kInset = 0.9f;

    float _horizontallimit = 3.5f;  // half-width of the allowed area, world units
    float _verticallimit = 8.5f;    // half-height of the allowed area
    float dragSpeed = 0.1f;         // world units per pixel of finger movement
    bool touched = false;           // a drag is in progress

    void Start() override;
    void OnPress() override { touched = true; }
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
