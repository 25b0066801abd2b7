// A world that draws headless into a small picture, with the render types registered and the
// assets folder pointing at this folder's test art.
#pragma once

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/render_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace render_testing {

inline const std::string kFixtures = std::string(SKYSUMS_SOURCE_DIR) + "/tests/engine/render/fixtures";

inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected, float tolerance = 0.02f) {
    const bool ok = std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
                    std::fabs(actual.b - expected.b) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") where (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ") was expected";
}

// A texture of one colour, with a sprite of it at the given pixels per unit.
inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color color, int width = 10, int height = 10,
                                                   float pixelsPerUnit = 10) {
    auto texture = engine::Texture::Create(width, height, color);
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f},
                                  pixelsPerUnit);
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr engine::Color kSky{0.0f, 0.0f, 1.0f, 1.0f};

    // A 100 x 200 picture; the camera shows 10 x 20 world units around the origin (10 px each).
    explicit RenderTest(int width = 100, int height = 200) {
        engine::Assets::SetRoot(kFixtures);
        engine::RegisterRenderTypes();
        render = &engine::InstallRenderer(world, engine::RenderSettings{width, height});
        cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 10;
        camera->backgroundColor = kSky;
    }

    engine::SpriteRenderer* AddSprite(const std::string& name, engine::Color color, engine::Vec3 position,
                                      int size = 10) {
        engine::GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(SolidSprite(color, size, size));
        return r;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }
    // The drawn colour at a world point.
    engine::Color At(engine::Vec3 worldPoint) {
        const engine::Vec3 s = camera->WorldToScreenPoint(worldPoint);
        return render->FramePixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }

    engine::World world;
    engine::RenderSystem* render = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace render_testing
