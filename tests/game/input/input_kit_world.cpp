/*
 * Sets up the world the touch tests run in and turns world points and swipes into pointer events.
 * The constructor registers the types, points the assets at the test's folder, builds the camera,
 * input and game state, and runs one frame before a derived fixture adds its own objects. Time
 * advances through Frames, so events fed between two calls belong to the same frame.
 */
#include "input_kit_world.h"

#include "engine/core/mathf.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/input/input_system.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/platform/screen.h"
#include "engine/runtime/render_module.h"
#include "engine/ui/register_ui_types.h"
#include "game/game.h"

namespace input_testing {

InputKitTest::InputKitTest() {
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Prefab::RegisterLoader();
    engine::RegisterRenderTypes();
    engine::RegisterParticleTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterUiTypes();
    game::RegisterAll();
    engine::Assets::SetRoot(assets.path());
    engine::Assets::ClearCache();

    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
    world.System<engine::InputSystem>();
    state = world.CreateObject("GameState")->AddComponent<game::GameState>();
    Frames(1);
}

void InputKitTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
}

void InputKitTest::Swipe(engine::Vec2 from, engine::Vec2 to, float seconds) {
    Down(0, from);
    Frames(1);
    // One held frame has already run: 0.5 s rounds to 30 frames, so 29 remain. A time that rounds
    // to zero adds none.
    Frames(engine::Mathf::RoundToInt(seconds / kFrame) - 1);
    Up(0, to);
    Frames(1);
}

engine::Vec2 InputKitTest::ScreenOf(engine::Vec2 world) {
    return {kWidth / 2.0f + world.x * kPixelsPerUnit, kHeight / 2.0f + world.y * kPixelsPerUnit};
}

std::vector<nlohmann::json> InputKitTest::Posts(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (auto& e : trace.Of("post"))
        if (e["name"] == name) out.push_back(e);
    return out;
}

}  // namespace input_testing
