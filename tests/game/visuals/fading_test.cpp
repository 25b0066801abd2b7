/*
 * Steps a world in frames of 1/60 s and checks how a cover over the screen fades out and in again.
 * The fade sits on a tagged main camera, and most tests count the frames until its alpha reaches
 * an end. Those counts rest on a speed of 1.9 a second: a full fade lasts 1/1.9 s and so ends in
 * the 32nd frame. The last test renders the world and reads the cover's opacity from pixels.
 */
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"
#include "engine/render/render_system.h"
#include "engine/runtime/render_module.h"
#include "engine/scenes/scene_manager.h"
#include "game/game.h"
#include "game/visuals/fading.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

using game::Fading;
using testing_support::RunFrames;

namespace {

class FadingTest : public ::testing::Test {
protected:
    Fading* Make() {
        auto* camera = world.CreateObject("Main Camera");
        // The tag makes this the main camera, through which `OfMainCamera` is expected to find the
        // fade.
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        return camera->AddComponent<Fading>();
    }
    // Frames until the cover stands at `alpha` (at most 3 s).
    int FramesUntil(Fading& f, float alpha) {
        for (int n = 1; n <= 180; ++n) {
            world.Frame(1 / 60.0f);
            // The exact comparison works because a fade lands on 0 or 1 itself instead of stepping
            // past it. A fade that never gets there returns -1, which fails the tests that expect
            // 32.
            if (f.alpha == alpha) return n;
        }
        return -1;
    }
    engine::World world;
};

}  // namespace

TEST_F(FadingTest, ASceneOpensCoveredUncoversAndCanBeCoveredAgainInTheSameTime) {
    Fading* fade = Make();
    EXPECT_EQ(Fading::OfMainCamera(), fade);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    EXPECT_FALSE(fade->setFadeNormal);  // until the scene starts
    const int uncover = FramesUntil(*fade, 0.0f);
    EXPECT_TRUE(fade->setFadeNormal);
    EXPECT_EQ(uncover, 32);  // 1/1.9 s is 31.6 frames of 1/60 s
    RunFrames(world, 30);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
    EXPECT_TRUE(fade->setFadeNormal);  // still drawn, transparent
    // Starting a fade returns how long a full one takes, 1/1.9 = 0.526 s, for a caller that wants
    // to wait for it.
    EXPECT_NEAR(fade->StartFade(1), 0.526f, 0.001f);
    EXPECT_EQ(FramesUntil(*fade, 1.0f), 32);
    RunFrames(world, 120);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);  // stays opaque for as long as the scene lives
    EXPECT_TRUE(fade->setFadeNormal);
}

TEST_F(FadingTest, AFadeStartsFromWhereTheCoverIs) {
    Fading* fade = Make();
    RunFrames(world, 10);  // part way uncovered
    // Ten steps of 1.9/60 bring the alpha from 1 to about 0.683.
    const float partway = fade->alpha;
    ASSERT_GT(partway, 0.6f);
    ASSERT_LT(partway, 0.8f);
    fade->StartFade(1);
    world.Frame(1 / 60.0f);
    EXPECT_NEAR(fade->alpha, partway + 1.9f / 60, 1e-5f);
    // About nine steps are left from here. A fade that started over from clear would need 32.
    EXPECT_LT(FramesUntil(*fade, 1.0f), 12);
}

TEST_F(FadingTest, APausedGameLeavesTheFadeWaitingInsteadOfDroppingIt) {
    Fading* fade = Make();
    // At time scale 0 the frames still run but no game time passes, so the scene starts, the alpha
    // stays at 1 and the full 32 frames are still to come.
    engine::Time::SetTimeScale(0);
    RunFrames(world, 5);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    EXPECT_TRUE(fade->setFadeNormal);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(FramesUntil(*fade, 0.0f), 32);
}

TEST_F(FadingTest, AFadeWithoutSpeedEndsAtOnceInsteadOfHoldingItsCaller) {
    Fading* fade = Make();
    // At speed 0 the duration 1/speed has no value. The fade then reports 0 s and puts the alpha
    // at its end within the call, without a frame.
    fade->fadeSpeed = 0;
    RunFrames(world, 3);
    EXPECT_FLOAT_EQ(fade->StartFade(-1), 0.0f);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
    EXPECT_FLOAT_EQ(fade->StartFade(1), 0.0f);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
}

TEST_F(FadingTest, ALoadedSceneTurnsTheFadeBackToUncovering) {
    engine::RegisterRenderTypes();
    game::RegisterAll();
    engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/tests/game/core/fixtures/assets");
    Fading* fade = Make();
    world.DontDestroyOnLoad(fade->gameObject());  // a cover kept across scenes
    // Forty frames are more than the 32 of a full fade, so the cover is clear here and opaque
    // again after the next forty.
    RunFrames(world, 40);
    fade->StartFade(1);
    RunFrames(world, 40);
    // Cleared by hand, so that the check below can see the load set it again.
    fade->setFadeNormal = false;
    engine::SceneManager::Of(world).LoadScene("MenuLevelAdd");
    world.Frame(1 / 60.0f);
    EXPECT_EQ(fade->fadeDirection, -1);
    EXPECT_TRUE(fade->setFadeNormal);
    // A full 32 frames are still needed after the frame that loaded the scene, so that frame takes
    // nothing off the alpha.
    EXPECT_EQ(FramesUntil(*fade, 0.0f), 32);
}

namespace {
// A full-screen draw of the immediate-mode pass at the default depth, such as a flash.
class ScreenDraw final : public engine::Component {
    ENGINE_COMPONENT(ScreenDraw)
public:
    engine::Color color;
    void OnGUI() override {
        engine::GUI::FillRect({0, 0, static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())},
                              color, 0);
    }
};
}  // namespace

TEST_F(FadingTest, TheCoverIsDrawnInFrontOfOtherScreenDrawsAtItsOpacity) {
    engine::RegisterRenderTypes();
    engine::RenderSystem& render = engine::InstallRenderer(world, engine::RenderSettings{90, 160});
    Fading* fade = Make();
    // Blue appears nowhere else in the picture, so any blue in a pixel means the background shows
    // through.
    fade->GetComponent<engine::Camera>()->backgroundColor = engine::Color(0, 0, 1, 1);
    auto* flash = world.CreateObject("Flash")->AddComponent<ScreenDraw>();
    flash->color = engine::Color(1, 0, 0, 1);
    world.Frame(1 / 60.0f);
    // Black at 1 - 1.9/60 over the red flash: the lower depth puts the cover in front.
    EXPECT_NEAR(render.FramePixel(45, 80).r, 1.9f / 60, 0.02f);
    EXPECT_NEAR(render.FramePixel(45, 80).b, 0.0f, 0.02f);
    RunFrames(world, 15);  // 16 steps: alpha 1 - 16 * 1.9 / 60
    EXPECT_NEAR(render.FramePixel(45, 80).r, 16 * 1.9f / 60, 0.02f);
    RunFrames(world, 20);
    EXPECT_EQ(fade->alpha, 0.0f);
    EXPECT_NEAR(render.FramePixel(45, 80).r, 1.0f, 0.02f);  // uncovered: the flash shows
    // With the flash gone, just the cover stands before the blue background, so a black pixel
    // shows that the cover hides it.
    world.Destroy(flash->gameObject());
    fade->StartFade(1);
    RunFrames(world, 40);
    EXPECT_NEAR(render.FramePixel(10, 10).r, 0.0f, 0.02f);  // covered again, all black
    EXPECT_NEAR(render.FramePixel(10, 10).b, 0.0f, 0.02f);
}
