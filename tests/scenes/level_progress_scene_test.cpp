// The level-progress bar at the top of a task level, in a level played through by the built-in
// player: it stands on the birds at home at every frame, so it passes 0, a third, two thirds and
// full, in that order; it only shows, a child cannot drag it.
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "game/task/task_manager_add_birds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

TEST(LevelProgressScene, TheBarFollowsTheBirdsAtHomeThroughAPlayedLevel) {
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "addition" : "subtraction");
        LevelRunSettings s;
        if (!add) {
            s.screenMessage = "ScreenToTaskSub20";
            s.levelScene = "LevelTaskSub";
            s.menuScene = "MenuLevelSub";
        }
        s.choices.rightAnswerChance = 1;  // quicker; a miss never takes a bird out of its house
        LevelSession session(s);
        ASSERT_TRUE(session.RunUntilLevel());
        engine::GameObject* bar = session.world().Find("Canvas/LevelProgress");
        ASSERT_NE(bar, nullptr);
        auto* slider = bar->GetComponent<engine::Slider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->IsInteractable()) << "it shows the progress; a child cannot drag it";

        std::vector<float> seen;
        for (int frame = 0; frame < 60 * 600; ++frame) {
            auto* level = session.world().FindObjectOfType<game::TaskManagerAddBirds>();
            if (!level) break;  // the level has handed over to its menu
            ASSERT_FLOAT_EQ(slider->value(), level->birdsinHouse / 3.0f) << "frame " << frame;
            if (seen.empty() || seen.back() != slider->value()) seen.push_back(slider->value());
            session.Frame();
        }
        EXPECT_EQ(seen, (std::vector<float>{0, 1 / 3.0f, 2 / 3.0f, 1})) << "one step per bird, none skipped";
    }
}

}  // namespace
