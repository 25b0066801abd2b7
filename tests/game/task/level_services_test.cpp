// The task level with the real managers and the engine's camera fit in place of the stand-ins.
#include "task_level_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/audio/sound_manager.h"

using namespace task_testing;
using Level = game::TaskManagerAddBirds;

class RealServicesTest : public TaskLevelTest {
protected:
    RealServicesTest() { game::LevelServices::Install(nullptr); }

    game::SoundManager* MakeSoundManager() {
        engine::GameObject* object = world.CreateObject("SoundManager");
        for (int i = 0; i < 3; ++i) object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        return object->AddComponent<game::SoundManager>();
    }
    double SecondsUntilRockets() {
        return RunUntil([this] { return world.Find("_RuntimeCreated_penRocket_0") != nullptr; }, 10);
    }
};

// A 3:4 screen shows 12 units across with an 8-unit camera: the rockets stand on its bottom
// edge and grow by 12 / 9.
TEST_F(RealServicesTest, RocketsStandOnTheBottomEdgeOfTheCamerasView) {
    engine::Screen::SetSize(720, 960);
    engine::GameObject* camera = world.CreateObject("Main Camera");
    camera->AddComponent<engine::Camera>()->orthographicSize = 8;
    camera->transform().SetPosition({1, 2, -10});
    Build();
    level().StartFireworks(3);
    const engine::Vec3 expected[] = {{1, -6, 0}, {-5, -6, 0}, {7, -6, 0}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* rocket = world.Find("_RuntimeCreated_penRocket_" + std::to_string(i));
        ASSERT_TRUE(rocket);
        EXPECT_NEAR(rocket->transform().position().x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(rocket->transform().position().y, expected[i].y, 1e-4) << i;
        EXPECT_NEAR(rocket->transform().localScale().x, 0.5f * 12 / 9, 1e-4) << i;
    }
}

// With no final clip to play the level waits for nothing: the last rockets rise right after the
// well-done text (one frame for the routine to go on).
TEST_F(RealServicesTest, NoFinalClipMeansNoPauseBeforeTheLastRockets) {
    game::SoundManager* sounds = MakeSoundManager();
    Build({.difficulty = 3});
    ASSERT_TRUE(sounds->audioLastStageFinished.empty());
    EXPECT_FLOAT_EQ(sounds->PlayLastStageFinished(), 0);
    EXPECT_FALSE(sounds->audio1->isPlaying());
    trace.Clear();
    level().StartRoutine(level().WaitingMethodLevelCompleted(level().timeShowResult));
    EXPECT_EQ(level().taskStatus, Level::kAnswered);
    EXPECT_NEAR(SecondsUntilRockets(), 1.75 + 1 / 60.0, 1e-6);
    EXPECT_TRUE(level().stageFinished);
    EXPECT_TRUE(trace.Of("sound").empty());
}

TEST_F(RealServicesTest, WithoutASoundManagerTheLevelStillEnds) {
    Build({.difficulty = 3});
    level().StartRoutine(level().WaitingMethodLevelCompleted(level().timeShowResult));
    EXPECT_NEAR(SecondsUntilRockets(), 1.75 + 1 / 60.0, 1e-6);
}
