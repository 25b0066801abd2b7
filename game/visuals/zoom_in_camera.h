// The close-up at the end of a level: once "ZoomInCameraStart" arrives the main camera's view
// shrinks by `fadeSpeed` units of orthographic size per second, towards its centre, until the
// scene is left. It never goes below a small positive size.
#pragma once

#include "engine/core/component.h"

namespace game {

class ZoomInCamera final : public engine::Component {
    ENGINE_COMPONENT(ZoomInCamera)
public:
    static constexpr float kSmallestSize = 0.05f;

    float fadeSpeed = 2.8f;
    int32_t fadeDirection = 1;
    bool setLevelFinishedEffect = false;

    void ZoomInCameraStart();

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ZoomInCamera>& ops) {
        ops("ZoomInCameraStart", &ZoomInCamera::ZoomInCameraStart);
    }
};

}  // namespace game
