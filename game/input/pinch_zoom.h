// Two fingers zoom the camera on this object: closing them widens the view, spreading them
// narrows it. The numeric keypad's plus and minus keys zoom too. The size stays between 4 and 8
// and is written to the game state's ScreenSize after every change.
//
// The engine's cameras are orthographic; perspectiveZoomSpeed is kept as scene data for a camera
// with a field of view, which no scene has.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace game {

class PinchZoom final : public engine::Component {
    ENGINE_COMPONENT(PinchZoom)
public:
    static constexpr float kMinSize = 4;
    static constexpr float kMaxSize = 8;
    // Size change per frame of a held key, as a part of orthoZoomSpeed.
    static constexpr float kPlusKeyStep = -0.15f;
    static constexpr float kMinusKeyStep = 0.4f;

    float perspectiveZoomSpeed = 0.5f;  // degrees of field of view per pixel of pinch
    float orthoZoomSpeed = 0.5f;        // orthographic size per pixel of pinch

    // Adds `change` to the camera's size, clamps it and records it. A change that is no number
    // (an infinite speed times a still pinch) leaves the size as it was, and a camera whose size
    // is no number gets the widest view, so a bad value in the scene can never leave the camera
    // without a size.
    void Zoom(engine::Camera& camera, float change);

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Pinch(engine::Camera& camera);
    void Keys(engine::Camera& camera);
};

}  // namespace game
