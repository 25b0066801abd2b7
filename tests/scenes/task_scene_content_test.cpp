// What the two task scenes give the level, checked on the scenes as the game builds them: the
// tree, perches and houses, the waypoints, the rain's spawn point, the counters and controls,
// the music, and that every picture and sound they name exists.
#include "level_run.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/balloons/score_adder.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/timer_sun_script.h"
#include "game/ui/button_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

namespace {

struct SceneCase {
    const char* screenMessage;
    const char* level;
    bool add;
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.level; }

class TaskSceneContent : public scene_testing::IdleLevelTest<::testing::TestWithParam<SceneCase>> {
protected:
    void SetUp() override {
        LevelRunSettings s;
        s.screenMessage = GetParam().screenMessage;
        s.levelScene = GetParam().level;
        ASSERT_NO_FATAL_FAILURE(StartLevel(s));
        view = engine::Camera::main()->worldRect();
    }
    // Error lines of the run so far: a missing picture, sound or template, a bad field.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : session->events())
            if (e["ev"] == "log" && e["level"] == "error") out.push_back(e["text"]);
        return out;
    }

    engine::Rect view;
};

// The reference view the scenes are laid out for: 9 x 16 units around the origin.
constexpr float kHalfHeight = 8.0f;
// What a child must see and reach stays this close to the middle, so that a phone of 9:18
// (8 units across) still shows it.
constexpr float kReach = 4.0f;
constexpr float kBirdHalfWidth = 0.55f, kBalloonHalfWidth = 0.75f;

}  // namespace

TEST_P(TaskSceneContent, LoadsWithoutFaultsAsItsOperation) {
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(level->Add, GetParam().add);
    EXPECT_FLOAT_EQ(view.height, 2 * kHalfHeight);
}

TEST_P(TaskSceneContent, TreeHasFiveToSevenBranchesInClimbingOrder) {
    const auto& branches = level->branchList;
    ASSERT_GE(branches.size(), 5u);
    ASSERT_LE(branches.size(), 7u);
    for (size_t i = 1; i < branches.size(); ++i) {
        EXPECT_GT(branches[i]->position().y, branches[i - 1]->position().y + 0.8f) << "branch " << i;
        // Zig-zag: each branch on the other side of the trunk from the one below it.
        const float trunkX = session->world().Find("Tree/Trunk")->transform().position().x;
        EXPECT_NE(branches[i]->position().x < trunkX, branches[i - 1]->position().x < trunkX) << "branch " << i;
    }
    for (const auto& b : branches) {
        EXPECT_LE(std::fabs(b->position().x) + kBirdHalfWidth, kReach + 0.1f) << "a bird sitting on it";
        EXPECT_EQ(b->localScale(), engine::Vec3::One()) << "a bird sitting on it would take its scale";
    }
    // Three birds wait on their perches, below the lowest branch; three houses wait above the top one.
    for (engine::Transform* perch : {level->start1.get(), level->start2.get(), level->start3.get()}) {
        ASSERT_NE(perch, nullptr);
        EXPECT_EQ(perch->childCount(), 1) << "its bird";
        EXPECT_LT(perch->position().y, branches.front()->position().y);
    }
    for (engine::Transform* house : {level->end1.get(), level->end2.get(), level->end3.get()}) {
        ASSERT_NE(house, nullptr);
        EXPECT_GT(house->position().y, branches.back()->position().y);
        EXPECT_LT(house->position().y, kHalfHeight - 2) << "below the counters and the task text";
    }
}

TEST_P(TaskSceneContent, WaypointsSpreadOverTheSkyOnTheirLayerWithTagsOfTheirOwn) {
    std::vector<engine::GameObject*> waypoints;
    session->world().FindFirst([&](engine::GameObject& o) {
        if (o.name() == "Waypoint_AI_letter") waypoints.push_back(&o);
        return false;
    });
    ASSERT_GE(waypoints.size(), 5u);
    ASSERT_TRUE(level->start1);
    const float birdsHeads = level->start1->position().y + 1.1f;
    std::set<std::string> tags;
    for (engine::GameObject* w : waypoints) {
        EXPECT_EQ(w->layer(), 11);
        const engine::Collider2D* collider = w->GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger) << "rain balloons fall through it";
        tags.insert(w->tag());
        const engine::Vec3 p = w->transform().position();
        // A balloon (1.5 x 1.8) drifting about it stays on a 9 x 16 screen and below the text.
        EXPECT_LE(std::fabs(p.x) + kBalloonHalfWidth, kReach) << w->path();
        EXPECT_LE(p.y + 0.9f, kHalfHeight - 2.6f) << w->path();
        EXPECT_GE(p.y - 1.9f, birdsHeads) << w->path() << ": a balloon's string ends on a bird";
    }
    EXPECT_EQ(tags.size(), waypoints.size());
    EXPECT_EQ(tags.count("Untagged"), 0u);
    // The level places balloons at all but the last of its list: at least three places.
    ASSERT_GE(level->waypointsTransformList.size(), 4u);
    for (const auto& w : level->waypointsTransformList) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->gameObject()->name(), "Waypoint_AI_letter");
    }
}

TEST_P(TaskSceneContent, RainFallsFromJustAboveTheTopEdgeIntoItsHolder) {
    ASSERT_TRUE(level->SpawnPoint);
    ASSERT_TRUE(level->BaloonRainHolder);
    ASSERT_TRUE(level->EmptyBaloonHolder);
    const float y = level->SpawnPoint->transform().position().y;
    EXPECT_GT(y - 0.9f, view.y + view.height) << "a new balloon is not yet seen";
    EXPECT_LT(y - 0.9f, view.y + view.height + 1) << "it is seen at once as it falls";
    EXPECT_EQ(level->BaloonRainHolder->transform().childCount(), 0);
}

TEST_P(TaskSceneContent, SunSinksFromHighInTheSkyToItsHorizon) {
    ASSERT_TRUE(level->timerSunScript);
    const game::TimerSunScript& sun = *level->timerSunScript;
    ASSERT_TRUE(sun.sun && sun.horison);
    const engine::Vec3 start = sun.sun->transform().position(), end = sun.horison->transform().position();
    EXPECT_GT(start.y, kHalfHeight / 2);
    EXPECT_LT(end.y, -kHalfHeight / 2);
    EXPECT_LE(std::fabs(start.x), kReach);
    EXPECT_LE(std::fabs(end.x), kReach);
}

TEST_P(TaskSceneContent, CountersTaskTextAndControlsAreThere) {
    for (const char* panel : {"ScorePanel", "ExtraPanel"}) {
        engine::GameObject* o = session->world().Find(panel);
        ASSERT_NE(o, nullptr) << panel;
        const game::ScoreAdder* adder = o->GetComponent<game::ScoreAdder>();
        ASSERT_NE(adder, nullptr) << panel;
        ASSERT_TRUE(adder->scoreText && adder->scoreTextFader && adder->scorePrefab) << panel;
        EXPECT_EQ(adder->scoreText->text, "0") << panel;
    }
    ASSERT_TRUE(level->text);
    EXPECT_EQ(level->text->text, "Let's start!");

    // Start posts "NewTask"; back posts "Back": what the child can press besides balloons.
    std::vector<std::vector<std::string>> posted;
    for (game::ButtonEvents* b : session->world().FindObjectsOfType<game::ButtonEvents>())
        posted.push_back(b->EventNamesOnClick);
    auto posts = [&](const char* name) {
        return std::count_if(posted.begin(), posted.end(), [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        });
    };
    EXPECT_EQ(posts("NewTask"), 1);
    EXPECT_EQ(posts("Back"), 1);
}

TEST_P(TaskSceneContent, TemplatesAndLevelMusicAreSet) {
    EXPECT_TRUE(level->NumberHolder);
    EXPECT_TRUE(level->Rocket);
    ASSERT_EQ(level->birdListPrefabHolder.size(), 3u);
    std::set<std::string> birds;
    for (const auto& b : level->birdListPrefabHolder) birds.insert(b.path());
    EXPECT_EQ(birds.size(), 3u) << "three different birds";
    ASSERT_TRUE(level->audioSourceMusic);
    EXPECT_TRUE(level->audioSourceMusic->loop);
    EXPECT_TRUE(level->audioSourceMusic->clip);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TaskSceneContent,
                         ::testing::Values(SceneCase{"ScreenToTaskAdd20", "LevelTaskAdd", true},
                                           SceneCase{"ScreenToTaskSub20", "LevelTaskSub", false}),
                         [](const auto& info) { return std::string(info.param.level); });

// The level's music starts with the level when the music switch is on, and not otherwise.
TEST(TaskSceneMusic, PlaysOnlyWhenTheSwitchIsOn) {
    for (bool music : {true, false}) {
        LevelRunSettings s;
        s.player = false;
        s.music = music;
        LevelSession session(s);
        ASSERT_TRUE(session.RunUntilLevel());
        int played = 0;
        for (const auto& e : session.events())
            if (e["ev"] == "sound" && e["clip"] == "audio/music_level.ogg" && e["mode"] == "play") ++played;
        EXPECT_EQ(played, music ? 1 : 0) << "music " << music;
    }
}
