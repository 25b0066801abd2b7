// The game's own templates of balloons, rockets, pop-ups and effects: each loads without a
// fault into a scene that has what it refers to, carries what its users rely on, and works.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_module.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/runtime/render_module.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/balloons/baloon_empty_script.h"
#include "game/balloons/answer_balloon_spacing.h"
#include "game/balloons/baloon_script.h"
#include "game/balloons/score_scroller.h"
#include "game/core/game_state.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/effects/special_effects_helper.h"
#include "game/game.h"
#include "game/input/letter_ai_movement_script.h"
#include "support/trace_capture.h"

namespace {

// Builds a small scene holding the objects that templates refer to, then makes templates from the
// real asset folder in it. A test can thus check both the references a template resolves and how
// it behaves over some frames.
class TemplatesTest : public ::testing::Test {
protected:
    TemplatesTest() {
        // Types and the template loader are registered before anything is loaded, since a template
        // names its components and can only be built from known types.
        engine::Prefab::RegisterLoader();
        engine::RegisterRenderTypes();
        engine::RegisterAudioTypes();
        engine::RegisterParticleTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterUiTypes();
        game::RegisterAll();
        engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/assets");
        // Cached assets outlive a single test, so the cache is emptied once the root is set;
        // otherwise a template loaded earlier under another root could be handed out.
        engine::Assets::ClearCache();
        // What the templates refer to in a task scene.
        engine::GameObject* sky = world.CreateObject("Sky");
        // The parent matters as much as the name: tests look these objects up by path, as
        // "Sky/Waypoints" and "Sky/Sun".
        engine::GameObject* waypoints = world.CreateObject("Waypoints", &sky->transform());
        engine::GameObject* spot = world.CreateObject("Waypoint_AI_letter", &waypoints->transform());
        spot->transform().SetPosition({3, 3, 0});
        world.CreateObject("Sun", &sky->transform())->transform().SetPosition({-3, 5, 0});
        world.CreateObject("RocketTarget")->transform().SetPosition({0, 3, 0});
        engine::GameObject* camera = world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        // The size is half the visible height, so 16 units cover 960 pixels, which gives the 60
        // pixels a unit used to place the tap.
        camera->AddComponent<engine::Camera>()->orthographicSize = 8;  // 60 px a unit, origin at (270, 480)
        world.System<engine::InputSystem>();
        state = world.CreateObject("GameState")->AddComponent<game::GameState>();
        // The scene objects get their first frame before any template is made, so templates arrive
        // in a scene that is already running.
        Frame();
    }
    void Frame() { world.Frame(1.0f / 60); }
    engine::GameObject* Make(const std::string& path, engine::Vec3 at = {}) {
        auto prefab = engine::Assets::Load<engine::Prefab>(path);
        // A template that does not load marks the test as failed and gives null instead of
        // throwing.
        EXPECT_TRUE(prefab) << path;
        return prefab ? engine::Instantiate(*prefab, at, 0) : nullptr;
    }
    // Warnings count as faults too. Errors are listed first and warnings after them, so the result
    // is not in order of time.
    std::vector<std::string> Faults() const {
        auto out = trace.Logs("error");
        for (auto& w : trace.Logs("warning")) out.push_back(w);
        return out;
    }

    // Members are destroyed in reverse order, so the trace, declared before the world, is still
    // there while the world is torn down.
    testing_support::TraceCapture trace;
    engine::World world;
    game::GameState* state = nullptr;
};

TEST_F(TemplatesTest, EveryTemplateLoadsWithoutAFault) {
    for (const char* path :
         {"prefabs/AnswerBalloon.json", "prefabs/RainBalloon.json", "prefabs/Rocket.json",
          "prefabs/ScorePopUp.json", "prefabs/SpecialEffectsHelper.json",
          "prefabs/effects/ColorExplosion.json", "prefabs/effects/WrongColorExplosion.json",
          "prefabs/effects/TintShot.json", "prefabs/effects/SandStorm.json",
          "prefabs/effects/SmallExplosion.json", "prefabs/effects/LetterBurst.json"}) {
        // Clearing before the load ties a fault to this path and includes faults raised while
        // loading. The three frames take the copy through its first updates, and the frame after
        // Destroy removes it before the next template comes.
        trace.Clear();
        engine::GameObject* made = Make(path, {0, -20, 0});
        ASSERT_TRUE(made) << path;
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << path;
        engine::Destroy(made);
        Frame();
    }
}

TEST_F(TemplatesTest, AnswerBalloonCarriesWhatTheLevelUsesAndCatchesAPress) {
    engine::GameObject* balloon = Make("prefabs/AnswerBalloon.json", {1, 2, 0});
    auto* script = balloon->GetComponent<game::BaloonScript>();
    ASSERT_TRUE(script);
    auto* mover = balloon->GetComponent<game::LetterAIMovementScript>();
    ASSERT_TRUE(mover);
    // The reference must lead to this scene's own object, which shows it was resolved when the
    // copy was made.
    EXPECT_EQ(mover->waypointsHolder.get(), &world.Find("Sky/Waypoints")->transform());
    // It keeps clear of the other answer balloons and of the scene's sun.
    auto* spacing = balloon->GetComponent<game::AnswerBalloonSpacing>();
    ASSERT_TRUE(spacing);
    EXPECT_EQ(spacing->sun.get(), world.Find("Sky/Sun"));
    // The level writes the number on the first world text and tints the first sprite: the body.
    EXPECT_EQ(balloon->GetComponentInChildren<engine::SpriteRenderer>(),
              balloon->GetComponent<engine::SpriteRenderer>());
    ASSERT_TRUE(balloon->GetComponentInChildren<engine::TextMesh>());
    // The level takes the first world text it finds, so a TextMesh placed ahead of "Label" in the
    // template would receive the number instead.
    EXPECT_EQ(balloon->GetComponentInChildren<engine::TextMesh>()->gameObject()->name(), "Label");

    // Colour and answer are set before the balloon's first frame, so its script already sees them
    // there.
    script->enumColorRightAnswer = game::GlobalEnums::enumColorNames::red;
    script->rightAnswer = true;
    Frame();
    // Unlocked by hand just before the tap, so that finding the flag false afterwards shows the
    // press was handled.
    state->BaloonFreeToClick = true;
    // A tap on the balloon's picture, through the engine's routing: (1, 2) is (330, 600) on screen.
    engine::Input::FeedPointer(engine::Input::kMousePointer, engine::TouchPhase::Began, {330, 600});
    // Both phases are fed before one frame, so the engine sees a whole tap in it. The point comes
    // from 270 + 1 * 60 and 480 + 2 * 60.
    engine::Input::FeedPointer(engine::Input::kMousePointer, engine::TouchPhase::Ended, {330, 600});
    Frame();
    EXPECT_FALSE(state->BaloonFreeToClick) << "the press reached the balloon";
}

TEST_F(TemplatesTest, RainBalloonFallsAndRocketAimsAtTheScenesTarget) {
    engine::GameObject* rain = Make("prefabs/RainBalloon.json", {0, 9, 0});
    engine::GameObject* rocket = Make("prefabs/Rocket.json", {0, -8, 0});
    // 120 frames are 2 s. The balloon must end between y -1 and y 7; an unscaled fall at 9.81
    // would cover about 19.6 units in that time, so the upper limit requires reduced gravity.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_LT(rain->transform().position().y, 9 - 2.0f);
    EXPECT_GT(rain->transform().position().y, 9 - 10.0f) << "slowly enough to be popped";
    EXPECT_TRUE(rain->GetComponent<game::BaloonEmptyScript>()->rightAnswer);
    auto* mover = rocket->GetComponent<game::PenRocketRainMovementScript>();
    ASSERT_TRUE(mover);
    // The rocket has taken the position of the scene's "RocketTarget", set at (0, 3, 0) in the
    // fixture.
    EXPECT_EQ(mover->targetWorldPos, (engine::Vec3{0, 3, 0}));
    EXPECT_GT(rocket->transform().position().y, -8.0f);
}

TEST_F(TemplatesTest, TheEffectsManagersTemplateMakesEveryEffect) {
    engine::GameObject* manager = Make("prefabs/SpecialEffectsHelper.json");
    Frame();
    auto* effects = manager->GetComponent<game::SpecialEffectsHelper>();
    ASSERT_TRUE(effects);
    using E = game::GlobalEnums::enumColorNames;
    // Each row pairs a call with the name of the object it must leave in the scene. Some effects
    // take a colour value and others a colour name, so the calls are wrapped to share one
    // signature.
    const struct {
        const char* copy;
        std::function<void()> call;
    } cases[] = {
        {"ColorExplosion",
         [&] {
             effects->TargetHitWithPenColorExplosionLetterRightCollor({}, {1, 0, 0, 1});
         }},
        {"WrongColorExplosion",
         [&] {
             effects->TargetHitWithwrongColorExplosion({}, {1, 0, 0, 1});
         }},
        {"TintShot", [&] { effects->TintShootWithPenColor({}, E::green); }},
        {"SandStorm", [&] { effects->SandStormEffect({}); }},
        {"SmallExplosion", [&] { effects->CoinIncrease({}, E::red); }},
        {"LetterBurst", [&] { effects->LeterExplosion2({}, E::blue); }},
    };
    for (const auto& c : cases) {
        trace.Clear();
        c.call();
        Frame();
        // The effect has to outlive its first frame to be found. Effects from earlier rows may
        // still be running, but every row looks for a different name.
        EXPECT_TRUE(world.Find(c.copy)) << c.copy;
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << c.copy;
    }
}

TEST_F(TemplatesTest, ScorePopUpRisesAndFades) {
    engine::GameObject* popUp = Make("prefabs/ScorePopUp.json");
    ASSERT_TRUE(popUp->GetComponent<game::ScoreScroller>());
    ASSERT_TRUE(popUp->GetComponent<engine::Text>());
    // 30 frames are 0.5 s; asking for more than 0.4 leaves some room for how the first frame is
    // counted.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(popUp->GetComponent<game::ScoreScroller>()->currentLerpTime, 0.4f);
    EXPECT_LT(popUp->GetComponent<engine::Text>()->color.a, 1.0f);
}

}  // namespace
