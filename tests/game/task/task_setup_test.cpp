// The level's scene start and the tasks it poses.
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/services.h"
#include "game/balloons/baloon_script.h"
#include "game/input/letter_ai_movement_script.h"
#include "game/task/birdy_script.h"
#include "game/util/global_methodes.h"
#include "task_level_fixture.h"

using namespace task_testing;
using game::GlobalEnums::enumColorNames;
using game::GlobalEnums::ScreenType;

namespace {

// "12+3=" or "15-12=": the three numbers of a task text.
struct Parsed {
    // These defaults mark a text that did not parse. The '?' is what a caller notices first: the
    // stage test asserts the sign before it compares the numbers.
    int first = -1, second = -1;
    char sign = '?';
};
// Takes one sign and a closing '='. "12+3=" gives 12, '+' and 3, and a text without that shape
// comes back with the defaults. Digits are read with std::stoi, which throws when there are none,
// so "12+=" ends in an exception and not in the defaults.
Parsed ParseTask(const std::string& s) {
    Parsed p;
    // The search starts at index 1, so a minus in front of the first number is not taken for the
    // operator.
    const size_t at = s.find_first_of("+-", 1);
    // The npos test has to come first. An empty text has no sign and returns here, before back()
    // is called, which is undefined on an empty string.
    if (at == std::string::npos || s.back() != '=') return p;
    p.first = std::stoi(s.substr(0, at));
    p.sign = s[at];
    // The length leaves out the sign and the '='. For "15-12=" the size is 6 and the sign is at 2,
    // so 6 - 2 - 2 = 2 characters are read from index 3, giving 12.
    p.second = std::stoi(s.substr(at + 1, s.size() - at - 2));
    return p;
}

}  // namespace

TEST_F(TaskLevelTest, SceneStartPutsTheBirdsOnTheirPerchesAndShowsTheStartText) {
    Build();
    auto& l = level();
    ASSERT_EQ(l.birdListHolder.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BirdPlace(i), "Perch" + std::to_string(i + 1));
        EXPECT_EQ(l.birdListHolder[i]->transform().localPosition(), (engine::Vec3{0, 0, 0}));
        EXPECT_TRUE(l.birdListHolder[i]->GetComponent<game::BirdyScript>());
    }
    EXPECT_EQ(l.birdHolder, l.birdListHolder[0]);
    EXPECT_EQ(l.parrotPositionBranch, -1);
    ASSERT_EQ(l.branchList.size(), 3u);
    // Addresses are compared, so the level must hold the fixture's own branches in the fixture's
    // order, not just three branches.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.branchList[i].get(), &branches[i]->transform());
    EXPECT_EQ(taskText().text, "Start");
    // The level keeps the start text's colour, and a running task is later expected to be written
    // in that same colour.
    EXPECT_EQ(l.orgColor, taskText().color);
    EXPECT_EQ(l.wellDone, "Well done!");
    EXPECT_EQ(l.boom, "Boom!!!");
    EXPECT_EQ(l.boomed, "Popped ");
    EXPECT_EQ(l.taskStatus, game::TaskManagerAddBirds::kIdle);
    EXPECT_EQ(l.timerSunScript.get(), world.Find("SunTimer")->GetComponent<game::TimerSunScript>());
    // The range 10 with no bird home: results 0 to 5.
    EXPECT_EQ(l.minZ, 0);
    EXPECT_EQ(l.maxZ, 5);
    // No task until one is asked for.
    Frames(30);
    EXPECT_EQ(l.taskStatus, game::TaskManagerAddBirds::kIdle);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(TaskLevelTest, TheStartTextFollowsTheLanguage) {
    engine::Services::Storage().SetString("Language", "mk");  // the game state loads it at its start
    Build();
    EXPECT_EQ(taskText().text, "Почни");
    EXPECT_EQ(level().hurryUpText, "Побрзај!");
}

// One difficulty and the times expected for it: delay is compared with timeDelayNewBaloon, show
// with timeShowResult and task with timerTaskMax.
struct DifficultyRow {
    int32_t difficulty;
    float delay, show, task;
};

class DifficultyTest : public TaskLevelTest, public ::testing::WithParamInterface<DifficultyRow> {};

// The scene's balloon delay is 0.5 here; difficulties without a row keep it and the
// constructor's 1.5 s and 30 s.
TEST_P(DifficultyTest, SetsTheTimesOrKeepsTheScenes) {
    const DifficultyRow row = GetParam();
    Build({.difficulty = row.difficulty});
    EXPECT_FLOAT_EQ(level().timeDelayNewBaloon, row.delay);
    EXPECT_FLOAT_EQ(level().timeShowResult, row.show);
    EXPECT_FLOAT_EQ(level().timerTaskMax, row.task);
    // Posing a task loads timerTask from timerTaskMax. It is read straight after the post, with no
    // Frames call between, so the full time must still be there.
    Post("NewTask");
    EXPECT_FLOAT_EQ(level().timerTask, row.task);
}

// Difficulties 1 to 3 have times of their own. 0 and 4 are the nearest values outside that range
// and -1 is a negative one, and these must fall back alike.
INSTANTIATE_TEST_SUITE_P(Rows, DifficultyTest,
                         ::testing::Values(DifficultyRow{1, 0.14f, 2.8f, 30},
                                           DifficultyRow{2, 0.11f, 2.0f, 10},
                                           DifficultyRow{3, 0.08f, 1.75f, 5},
                                           DifficultyRow{0, 0.5f, 1.5f, 30}, DifficultyRow{4, 0.5f, 1.5f, 30},
                                           DifficultyRow{-1, 0.5f, 1.5f, 30}));

// Depth first, parent before children; an inactive branch is skipped but its children are not;
// an untagged object's children still count.
TEST_F(TaskLevelTest, BranchesAreTheActiveTaggedObjectsInDepthFirstOrder) {
    // No Build is needed: GetBranches is called on the class with a root and a tag, so a small
    // tree made by hand is enough.
    engine::GameObject* root = world.CreateObject("Tree");
    auto add = [&](const char* name, engine::GameObject* parent, bool tagged, bool active = true) {
        engine::GameObject* o = world.CreateObject(name, &parent->transform());
        if (tagged) o->SetTag("Branch");
        // This sets the object's own flag. UnderOff is active itself below the inactive Off and is
        // still expected in the result, so the walk must judge an object by its own flag and not
        // by its parents'.
        o->SetActive(active);
        return o;
    };
    engine::GameObject* a = add("A", root, true);
    add("A1", a, true);
    engine::GameObject* off = add("Off", root, true, false);
    add("UnderOff", off, true);
    engine::GameObject* plain = add("Plain", root, false);
    add("UnderPlain", plain, true);
    // SetTag replaces the tag given by the helper, so this object ends up as "Leaf" and must be
    // missing from the names.
    add("Other", root, true)->SetTag("Leaf");
    std::vector<std::string> names;
    for (engine::Transform* t : game::TaskManagerAddBirds::GetBranches(&root->transform(), "Branch"))
        names.push_back(t->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "UnderOff", "UnderPlain"}));
    // The root had no tag until now, so the list above began with A. Once tagged, the root itself
    // comes first, which shows that the walk includes its starting point.
    root->SetTag("Branch");
    EXPECT_EQ(game::TaskManagerAddBirds::GetBranches(&root->transform(), "Branch").front(),
              &root->transform());
    // A null root gives an empty list, so a caller can loop over the result without a check of its
    // own.
    EXPECT_TRUE(game::TaskManagerAddBirds::GetBranches(nullptr, "Branch").empty());
}

TEST_F(TaskLevelTest, ANewTaskWritesTheSumAndLaysOutThreeBalloons) {
    Build();
    Post("NewTask");
    auto& l = level();
    EXPECT_EQ(l.taskStatus, game::TaskManagerAddBirds::kTaskRunning);
    EXPECT_EQ(l.tryNo, 0);
    EXPECT_TRUE(state().BaloonFreeToClick);
    // The balloons are looked at before the Frames call below, while they still stand exactly
    // where they were placed. The waypoint comparison further down is exact and relies on that.
    const std::vector<engine::GameObject*> balloons = Answers();
    ASSERT_EQ(balloons.size(), 3u);
    std::set<std::string> numbers, places;
    for (size_t i = 0; i < 3; ++i) {
        engine::GameObject* b = balloons[i];
        auto* script = b->GetComponent<game::BaloonScript>();
        // The first balloon carries the right answer and the other two are wrong ones. Tests that
        // read Answers()[0] depend on this order.
        EXPECT_EQ(script->rightAnswer, i == 0);
        EXPECT_TRUE(b->GetComponent<game::LetterAIMovementScript>()->Active);
        const enumColorNames c = script->enumColorRightAnswer;
        EXPECT_TRUE(c == enumColorNames::blue || c == enumColorNames::red || c == enumColorNames::yellow);
        EXPECT_EQ(b->GetComponent<engine::SpriteRenderer>()->color,
                  game::GlobalMethodes::GetColorFromEnumColorName(c));
        if (i == 0) {
            EXPECT_EQ(Label(b), std::to_string(l.x + l.y));
        }
        numbers.insert(Label(b));
        const engine::Vec3 p = b->transform().position();
        // Positions are compared as text with six decimals, which is enough to tell waypoints
        // apart and lets a set count the different places.
        places.insert(std::to_string(p.x) + "," + std::to_string(p.y));
        // On a waypoint, never the last one.
        bool onWaypoint = false;
        // Writing w + 1 < size leaves out the last waypoint and also copes with an empty list,
        // where size() - 1 would wrap round to a huge unsigned number.
        for (size_t w = 0; w + 1 < waypoints.size(); ++w)
            onWaypoint |= waypoints[w]->transform().position() == p;
        EXPECT_TRUE(onWaypoint) << p.x << "," << p.y;
    }
    // Sets drop duplicates, so a size of 3 means that no two balloons share a number, and below,
    // that no two share a place.
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_EQ(places.size(), 3u);
    // The text is typed in over a quarter second.
    Frames(16);
    EXPECT_EQ(taskText().text, std::to_string(l.x) + "+" + std::to_string(l.y) + "=");
    EXPECT_EQ(taskText().color, l.orgColor);
}

TEST_F(TaskLevelTest, ASubtractionShowsTheSumFirstAndAsksForY) {
    Build({.add = false, .screen = ScreenType::TaskSub20});
    Post("NewTask");
    Frames(16);
    auto& l = level();
    // With x = 5 and y = 4 the text is "9-5=" and the right balloon reads 4. The sum is shown
    // first, so the result is y and cannot be negative as long as y is not.
    EXPECT_EQ(taskText().text, std::to_string(l.x + l.y) + "-" + std::to_string(l.x) + "=");
    EXPECT_EQ(Label(Answers()[0]), std::to_string(l.y));
    EXPECT_GE(l.x + l.y, 8);
    EXPECT_LE(l.x + l.y, 14);
}

TEST_F(TaskLevelTest, ANewTaskRemovesTheLastTasksBalloonsWithoutAnExplosion) {
    Build();
    Post("NewTask");
    // Ref handles turn false once their object is destroyed. Raw pointers would dangle after the
    // second task and could not be tested.
    std::vector<engine::Ref<engine::GameObject>> old;
    for (engine::GameObject* b : Answers()) old.push_back(b);
    Frames(1);
    Post("NewTask");
    Frames(1);
    for (auto& b : old) EXPECT_FALSE(b);
    EXPECT_EQ(Answers().size(), 3u);
    // Balloons cleared away for a new task must leave quietly, so no explosion may be counted.
    EXPECT_EQ(Explosions(), 0);
}

// Hundreds of tasks posed through the level, with birds sent home in between so that every
// stage of the range is met: the text, the balloons and the fields agree, x never repeats and
// the first task's x is not 0.
TEST_F(TaskLevelTest, TasksPosedByTheLevelKeepTheirBoundsAtEveryStage) {
    Build({.screen = ScreenType::TaskAdd20, .branches = 0, .rocket = false});
    auto& l = level();
    // Starting at 0 makes the first comparison below demand an x other than 0 as well. The value
    // is kept across the stages, so a change of range does not reset the comparison.
    int previousX = 0;
    for (int stage = 0; stage < 3; ++stage) {
        for (int task = 0; task < 150; ++task) {
            Post("NewTask");
            if (stage == 0 && task == 0) {
                EXPECT_NE(l.x, 0);
            }
            // ASSERT ends the test at the first broken rule, so one fault is not reported again
            // for the rest of the 450 tasks.
            ASSERT_NE(l.x, previousX);
            previousX = l.x;
            ASSERT_GE(l.x + l.y, l.minZ);
            ASSERT_LE(l.x + l.y, l.maxZ);
            std::set<std::string> numbers;
            for (engine::GameObject* b : Answers()) numbers.insert(Label(b));
            ASSERT_EQ(numbers.size(), 3u);
            // The text must be complete before it is parsed. Without its closing '=' ParseTask
            // would return '?' and the sign check would fail.
            Frames(16);
            const Parsed shown = ParseTask(taskText().text);
            ASSERT_EQ(shown.sign, '+');
            ASSERT_EQ(shown.first, l.x);
            ASSERT_EQ(shown.second, l.y);
        }
        // With no branches the next first-try right answer sends the bird home.
        AnswerRight();
        RunFor(3);  // the green equation comes and goes
        EXPECT_EQ(l.birdsinHouse, stage + 1);
    }
    // Three birds are home by now, so the range has moved up to 15 to 20.
    EXPECT_EQ(l.minZ, 15);
    EXPECT_EQ(l.maxZ, 20);
}

// The limits to force on the level, the number of waypoints to build and the text expected among
// the error lines.
struct ImpossibleRow {
    game::GlobalStructures::MaxMinTaskValues values;
    int waypoints;
    const char* cause;
};

class ImpossibleTaskTest : public TaskLevelTest, public ::testing::WithParamInterface<ImpossibleRow> {};

// Values a template could carry that leave a draw nothing to find: the level says why, poses
// no task and keeps running.
TEST_P(ImpossibleTaskTest, WritesTheCauseAndPosesNoTask) {
    const ImpossibleRow row = GetParam();
    Build({.waypoints = row.waypoints});
    // Build has already worked out limits from the usual values. The state and the level hold
    // these values separately, so both are overwritten, and SetMaxMinLimits then derives minZ and
    // maxZ anew.
    state().taskAdd10Values = row.values;
    level().minmaxVal = row.values;
    level().SetMaxMinLimits();
    // Cleared after the setup and before the post, so the errors found below come from the attempt
    // to pose a task.
    trace.Clear();
    Post("NewTask");
    EXPECT_TRUE(trace.Logged("error", row.cause)) << ::testing::PrintToString(trace.Logs("error"));
    EXPECT_TRUE(trace.Logged("error", "no task posed"));
    EXPECT_EQ(level().taskStatus, game::TaskManagerAddBirds::kIdle);
    EXPECT_TRUE(Answers().empty());
    // A refused task must not open the balloons for clicks; a task that is posed sets this flag to
    // true.
    EXPECT_FALSE(state().BaloonFreeToClick);
    Frames(5);
    EXPECT_EQ(taskText().text, "Start");
}

// The last row fails for want of room, not numbers: the last waypoint is not used, so three
// waypoints offer two places for three balloons.
INSTANTIATE_TEST_SUITE_P(Rows, ImpossibleTaskTest,
                         ::testing::Values(ImpossibleRow{{1, 1, 0, 0}, 8, "maxZ is 1"},
                                           ImpossibleRow{{0, 0, 0, 0}, 8, "maxZ is 0"},
                                           ImpossibleRow{{6, 6, 6, 6}, 8, "minZ is 6"},
                                           ImpossibleRow{{10, 5, 6, 0}, 3, "waypointsTransformList has 3"}));

TEST_F(TaskLevelTest, WithoutAnAnswerTemplateTheTaskIsShownWithoutBalloons) {
    Build({.numberHolder = false});
    Post("NewTask");
    int lines = 0;
    // The comparison adds 1 for an exact match and 0 otherwise. Three lines are expected, one for
    // each balloon that could not be made.
    for (const std::string& text : trace.Logs("info")) lines += text == "NumberHolder is null!!!";
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(level().taskStatus, game::TaskManagerAddBirds::kTaskRunning);
    Frames(16);
    EXPECT_EQ(taskText().text, std::to_string(level().x) + "+" + std::to_string(level().y) + "=");
}

TEST_F(TaskLevelTest, NewTaskDemandPosesATaskOnlyWhenTheLevelIsIdle) {
    Build();
    level().NewTaskDemand();
    EXPECT_EQ(level().taskStatus, game::TaskManagerAddBirds::kTaskRunning);
    const int x = level().x;
    level().NewTaskDemand();
    // Two tasks in a row do not share an x, so an unchanged x shows that the second demand drew
    // nothing. The three balloons below confirm that no second set was added.
    EXPECT_EQ(level().x, x);
    EXPECT_EQ(Answers().size(), 3u);
}
