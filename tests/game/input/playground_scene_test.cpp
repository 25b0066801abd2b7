// The Playground scene as shipped: it loads with every type it names, runs without errors, and
// each toy answers the gesture the legend names.
#include "engine/animation/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/camera.h"
#include "engine/runtime/render_module.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "game/balloons/baloon_flying_script.h"
#include "game/files/file_manager.h"
#include "game/game.h"
#include "game/input/hit_area.h"
#include "game/input/spawn_by_swipe.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

namespace {

// Loads the real scene from the source tree and plays it by feeding fingers, finding objects by
// their path in the scene. Results are read from the objects themselves, from the trace and from
// the number of root objects of a name.
class PlaygroundSceneTest : public ::testing::Test {
protected:
    PlaygroundSceneTest() {
        // The application's data folder is a temporary one, set before the scene loads, so files
        // written there do not outlive the test.
        engine::Services::Application().SetDataPath(data.path());
        engine::Prefab::RegisterLoader();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterAudioTypes();
        // All the types have to be registered before the scene is loaded, as the loader creates
        // components from the names in the data.
        game::RegisterAll();
        engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/assets");
        engine::Assets::ClearCache();
        world.System<engine::InputSystem>();
        const engine::LoadResult loaded = engine::SceneManager::Of(world).LoadSceneNow("Playground");
        EXPECT_TRUE(loaded) << loaded.error();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }
    // Gives the pixel for where the object is at this moment; for something that moves, ask just
    // before pressing. The path must exist, as the result of Find is used unchecked.
    engine::Vec2 ScreenOf(const std::string& path) const {
        return engine::Camera::main()->WorldToScreenPoint(world.Find(path)->transform().position()).xy();
    }
    // A finger down at `from`, moved to `to` over `frames` frames, lifted there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
        engine::Input::FeedPointer(0, engine::TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // The cast keeps the division from being a whole-number one. Over 5 frames the finger
            // stands at 0.2, 0.4 and so on up to 1, so it is already at the end point when it
            // lifts.
            engine::Input::FeedPointer(0, engine::TouchPhase::Moved, from + (to - from) * (float(i) / frames));
            Frames(1);
        }
        engine::Input::FeedPointer(0, engine::TouchPhase::Ended, to);
        Frames(2);
    }
    // Counts root objects alone and skips those already marked for destruction.
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* root : world.roots())
            if (root->name() == name && !root->destroyPending()) ++n;
        return n;
    }

    testing_support::TempFolder data;
    testing_support::TraceCapture trace;
    engine::World world;
};

TEST_F(PlaygroundSceneTest, ItRunsWithoutErrorsAndTheBalloonsHangFromTheLocomotive) {
    Frames(120);
    // The message is evaluated just when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(trace.Logs("error").empty()) << trace.Logs("error").front();
    for (const char* balloon : {"Train/BalloonRed", "Train/BalloonBlue", "Train/BalloonYellow"}) {
        engine::GameObject* b = world.Find(balloon);
        ASSERT_TRUE(b) << balloon;
        EXPECT_TRUE(b->GetComponent<engine::HingeJoint2D>()->isConnected()) << balloon;
        EXPECT_GT(b->transform().position().y, world.Find("Train/Locomotive")->transform().position().y) << balloon;
    }
    EXPECT_TRUE(trace.Logged("info", "Starting File Manager GUI"));
    EXPECT_TRUE(trace.Logged("info", "TestController: spawning one enemy"));
}

TEST_F(PlaygroundSceneTest, AFastSwipeAcrossTheLeverBlowsSand) {
    const engine::Vec2 lever = ScreenOf("Sand/Lever");
    // Starting 60 pixels below the lever and ending 200 above it, the path passes about 14 pixels
    // to the right of its centre and covers some 267 pixels in five frames.
    Drag(lever - engine::Vec2{0, 60}, lever + engine::Vec2{60, 200}, 5);
    EXPECT_EQ(Count("SandCloud"), 1);
    // This swipe is as brief but starts 200 pixels to the right and moves away, so the count stays
    // at the one cloud from before.
    Drag(lever + engine::Vec2{200, 0}, lever + engine::Vec2{400, 0}, 5);
    EXPECT_EQ(Count("SandCloud"), 1) << "a swipe beside the lever blows nothing";
}

TEST_F(PlaygroundSceneTest, TheTargetAnnouncesThePressAndTheCrateFollowsTheFinger) {
    engine::Input::FeedPointer(0, engine::TouchPhase::Began, ScreenOf("Target"));
    Frames(1);
    engine::Input::FeedPointer(0, engine::TouchPhase::Ended, ScreenOf("Target"));
    Frames(2);
    int announced = 0;
    // The comparison adds 1 for each matching post; press and lift together must give one
    // announcement.
    for (auto& e : trace.Of("post")) announced += e["name"] == "MonsterLaunchTint";
    EXPECT_EQ(announced, 1);

    const engine::Vec3 before = world.Find("Crate")->transform().position();
    const engine::Vec2 crate = ScreenOf("Crate");
    Drag(crate, crate + engine::Vec2{-60, -30}, 6);
    const engine::Vec3 after = world.Find("Crate")->transform().position();
    // The finger goes 60 pixels left and 30 down. The limits are loose because they test the
    // direction and a clear distance, not the exact scale of the scene's camera.
    EXPECT_LT(after.x, before.x - 0.5f);
    EXPECT_LT(after.y, before.y - 0.2f);
}

TEST_F(PlaygroundSceneTest, CircleHereCentresEveryBalloonsCircleAboveWhereItIs) {
    auto* red = world.Find("Train/BalloonRed")->GetComponent<game::BaloonFlyingScript>();
    auto* blue = world.Find("Train/BalloonBlue")->GetComponent<game::BaloonFlyingScript>();
    Frames(60);  // the train has moved the balloons away from where they started
    engine::GameObject* button = world.Find("Canvas/CircleButton");
    ASSERT_TRUE(button);
    for (int press = 0; press < 2; ++press) {  // the button frees itself for the next press
        // The balloons travel on between the presses, so the second press has to move the centres
        // again and cannot pass on the first one's result.
        Frames(30);
        trace.Clear();
        const engine::RectTransform& rect = engine::RequireRectTransform(*button);
        // The button lies on the canvas, so its pixels come from its own rectangle and not from
        // ScreenOf, which goes through the camera.
        const engine::Rect r = rect.ScreenRect();
        engine::Input::FeedPointer(0, engine::TouchPhase::Began, r.center());
        Frames(1);
        engine::Input::FeedPointer(0, engine::TouchPhase::Ended, r.center());
        Frames(1);
        int posts = 0;
        for (auto& e : trace.Of("post")) posts += e["name"] == "ResetZeroPoint";
        EXPECT_EQ(posts, 1) << "press " << press;
        for (auto* b : {red, blue}) {
            const engine::Vec3 p = b->transform().position();
            EXPECT_NEAR(b->zeroPoint.x, p.x, 0.05f) << b->gameObject()->name();
            // The new centre lies 0.1 above the balloon. The margin of 0.05 allows for the
            // balloon's movement since the press, yet is small enough that a missing offset would
            // fail.
            EXPECT_NEAR(b->zeroPoint.y, p.y + 0.1f, 0.05f) << b->gameObject()->name();
        }
    }
}

}  // namespace
