/*
 * Renders this object's camera into a target texture, copies the pixels into grabTexture and shows
 * them as a sprite on another object's renderer. Start has to run before MakeRender, because it
 * creates both textures; without them the capture is skipped and the sprite already held is shown.
 */
#include "game/visuals/grab_texture.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {
// Drops the fraction but keeps at least one pixel, so 512.7 gives 512 and 0.4 or -3 gives 1.
int Pixels(float v) { return v < 1 ? 1 : static_cast<int>(v); }
}  // namespace

void GrabTexture::Start() {
    auto* own = gameObject()->GetComponent<engine::Camera>();
    engine::GameObject* main = engine::World::Current().Find("Main Camera");
    const engine::Camera* mainCamera = main ? main->GetComponent<engine::Camera>() : nullptr;
    // Matches the main camera's background, so empty areas of the snapshot have the scene's
    // colour.
    if (own && mainCamera) own->backgroundColor = mainCamera->backgroundColor;
    const int width = Pixels(size.x), height = Pixels(size.y);
    if (own) {
        own->targetTexture = engine::Texture::CreateRenderTarget(width, height);
        own->SetAspect(1);
    }
    grabTexture = engine::Texture::Create(width, height, engine::Color{0, 0, 0, 1});
}

void GrabTexture::MakeRender() {
    engine::Time::SetTimeScale(0);
    auto* own = gameObject()->GetComponent<engine::Camera>();
    if (own && own->targetTexture && grabTexture) {
        own->Render();
        grabTexture->CopyPixels(*own->targetTexture, 0, 0, grabTexture->width(), grabTexture->height(), 0, 0);
        grabTexture->Apply();
        sprite = engine::Sprite::Create(grabTexture);
    }
    // When the drawing or its renderer is absent this logs and returns normally, so the clock is
    // still restarted below.
    ShowOnDrawing();
    engine::Time::SetTimeScale(1);
}

void GrabTexture::ShowOnDrawing() {
    engine::GameObject* drawing = engine::World::Current().Find("SpriteFromDrawing");
    auto* renderer = drawing ? drawing->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer) {
        engine::Log::Info("sr == null");
        return;
    }
    renderer->SetSprite(sprite);
}

}  // namespace game
