// Every field the task level's components keep is bound, so that scene data can set it and the
// control protocol's `query` and `set` reach it. A field that drops out of a component's binding
// list is silently ignored by every scene that sets it.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/json_fields.h"
#include "game/task/main_hud_gui.h"
#include "game/task/task_manager_add_birds.h"

#include <gtest/gtest.h>

namespace {

void ExpectBound(engine::Component& component, std::initializer_list<const char*> names) {
    const nlohmann::json fields = engine::DumpFields(component);
    for (const char* name : names) EXPECT_TRUE(fields.contains(name)) << component.typeName() << "." << name;
}

TEST(TaskBindings, TheLevelControllerBindsEveryFieldItKeeps) {
    engine::World world;
    auto* level = world.CreateObject("Level")->AddComponent<game::TaskManagerAddBirds>();
    ExpectBound(*level,
                {"Add", "audioSourceMusic", "BaloonRainHolder", "birdHolder", "birdListHolder", "birdListPrefabHolder",
                 "BoomedBaloonsTotal", "BalloonsToBoom", "ScoreTotal", "birdsinHouse", "boom", "boomed", "branchList",
                 "cactus", "EmptyBaloonHolder", "end1", "end2", "end3", "hurryUpText", "maxZ", "minmaxVal", "minZ",
                 "NumberHolder", "orgColor", "parrotPositionBranch", "results", "Rocket", "SpawnPoint", "stageFinished",
                 "start1", "start2", "start3", "startValue", "sunTimer", "missedTasksInLevel", "taskStatus", "text",
                 "timeDelayNewBaloon", "timerRainCreateBaloons", "timerRainMax", "timerSpawnBaloonEmpty",
                 "timerSunScript", "timerTask", "timerTaskMax", "timeShowResult", "tryNo", "waypointsTransformList",
                 "wellDone", "wrongAnswerText", "x", "y"});
}

TEST(TaskBindings, TheHudBindsEveryFieldItKeeps) {
    engine::World world;
    auto* hud = world.CreateObject("Hud")->AddComponent<game::MainHUDGui>();
    ExpectBound(*hud, {"isValid", "points", "touchCount", "noGuiStyle", "timerCount", "origTimer", "maxTimer",
                       "topRight", "validateBtn", "kill", "killTextOffset"});
}

}  // namespace
