// A flash over the whole screen: when switched on, a full-screen overlay of `whiteTexture` fades
// in over `duration` seconds, fades out over the next `duration`, and then the overlay and this
// object are removed. CameraZoom is the same flash under another name.
#pragma once

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/render/texture.h"
#include "engine/routines/routine.h"

namespace game {

// The overlay a flash puts up: the texture stretched over the screen at `amount` opacity.
class CameraFadeOverlay final : public engine::Component {
    ENGINE_COMPONENT(CameraFadeOverlay)
public:
    engine::AssetRef<engine::Texture> texture;
    float amount = 0;  // 0 clear .. 1 covering
    int32_t depth = 0;

    void OnGUI() override;
    void Fields(engine::FieldVisitor& f) override;
};

class CameraFlash : public engine::Component {
public:
    engine::AssetRef<engine::Texture> whiteTexture;
    int32_t layer = 9;
    float duration = 1;
    engine::Ref<engine::GameObject> camFade;

    void OnEnable() override;
    // Switched off mid-flash, the removal below never runs, so the overlay goes now.
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine RemoveAfterFlash(float seconds);
};

class CameraFade final : public CameraFlash {
    ENGINE_COMPONENT(CameraFade)
};

class CameraZoom final : public CameraFlash {
    ENGINE_COMPONENT(CameraZoom)
};

}  // namespace game
