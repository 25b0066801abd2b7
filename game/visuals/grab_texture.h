// A snapshot of what the camera on this object sees, made into a sprite and shown on the scene
// object "SpriteFromDrawing". The game's clock stands still while the picture is taken.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

#include <memory>

namespace game {

class GrabTexture final : public engine::Component {
    ENGINE_COMPONENT(GrabTexture)
public:
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Texture> grabTexture;
    engine::Vec2 size{512, 512};

    void MakeRender();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("size", size); }
    static void Operations(engine::OperationTable<GrabTexture>& ops) { ops("MakeRender", &GrabTexture::MakeRender); }

private:
    void ShowOnDrawing();
};

}  // namespace game
