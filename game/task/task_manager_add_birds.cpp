/*
 * Sets up a level and runs its clock each frame. Start creates the birds, collects the branches,
 * reads the difficulty, number ranges and texts, and joins the bus. After that Update goes by
 * taskStatus alone, counting down a running task or handing the frame to the rain. When time runs
 * out, TimeIsUpForTask sets the status back to idle, which stops the countdown. The answer
 * handlers share the bird and branch lists and use them by index, so the order in which they are
 * filled here matters.
 */
#include "game/task/task_manager_add_birds.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/messages/notification_bus.h"
#include "engine/services/services.h"
#include "game/core/game_state.h"
#include "game/core/get_or_add_component.h"
#include "game/task/answer_reveal.h"
#include "game/task/counting_aid.h"
#include "game/task/task_reader.h"

namespace game {

namespace {

// A countdown of whole frames ends a hair off zero from rounding; within this it is zero, so the
// sun stands on the horizon in the frame the time runs out.
constexpr float kTimerTolerance = 1e-4f;

struct DifficultyTiming {
    float timeDelayNewBaloon;
    float timeShowResult;
    float timerTaskMax;
};
// Row 0 belongs to difficulty 1; each later row shortens all three times, with the time to answer
// going from 30 to 10 to 5.
constexpr DifficultyTiming kTimings[] = {{0.14f, 2.8f, 30}, {0.11f, 2.0f, 10}, {0.08f, 1.75f, 5}};

}  // namespace

// ---- scene start ----------------------------------------------------------------------------

void TaskManagerAddBirds::Start() {
    engine::Bus().Register(this, "StartBallonRain");
    CreateBirds();
    birdsinHouse = 0;
    birdHolder = birdListHolder.empty() ? nullptr : birdListHolder[0];
    branchList.clear();
    // Without a cactus the list stays empty, and the first right answer then sends the bird
    // straight home.
    if (cactus) {
        for (engine::Transform* branch : GetBranches(&cactus->transform(), kBranchTag))
            branchList.push_back(branch);
    }
    // -1 means the bird is on its start perch, one step below branch 0.
    parrotPositionBranch = -1;

    GameState* state = GameState::Instance.get();
    if (!state)
        engine::Log::Error("TaskManagerAddBirds: there is no GameState; the level has no value ranges");
    if (state && state->playMusic && audioSourceMusic) audioSourceMusic->Play();
    timerSunScript = sunTimer ? sunTimer->GetComponent<TimerSunScript>() : nullptr;
    ReadDifficulty();
    // Must come before SetMaxMinLimits below, which works out minZ and maxZ from this range.
    if (state) minmaxVal = state->CurrentMaxMinTaskValues();
    // Kept before any verdict tints the text, because the verdicts fade back to this colour.
    if (text) orgColor = text->color;
    ReadTexts();
    if (text) text->text = startValue;

    missedTasksInLevel = 0;
    taskStatus = kIdle;
    if (state) state->BoomedBaloons = 0;
    results.clear();
    for (const char* name : {"NewTask", "WrongAnswer", "RightAnswer"}) engine::Bus().Register(this, name);
    SetMaxMinLimits();
    AddHelpers();
}

// The helpers for the youngest players sit beside the controller; each is switched on or off by
// the game state and does nothing while off.
void TaskManagerAddBirds::AddHelpers() {
    // A helper already on the object is kept, so one placed by scene data isn't doubled.
    GetOrAddComponent<TaskReader>(this);
    GetOrAddComponent<AnswerReveal>(this);
    GetOrAddComponent<CountingAid>(this);
}

// Gentle mode without a time limit: the sun still sets, and the task waits at the horizon.
bool TaskManagerAddBirds::WaitsForAnswer() { return GameState::Instance && GameState::Instance->noTimeLimit; }

// Looked up on each call and null when the component is absent, so callers test the result.
TaskReader* TaskManagerAddBirds::Reader() const { return GetComponent<TaskReader>(); }
AnswerReveal* TaskManagerAddBirds::Reveal() const { return GetComponent<AnswerReveal>(); }

// Each bird waits on its own perch: made at the origin, then moved onto the perch. A missing
// template leaves an empty place in the list, so that bird k stays the k-th entry.
void TaskManagerAddBirds::CreateBirds() {
    birdListHolder.clear();
    for (int32_t i = 0; i < 3; ++i) {
        engine::GameObject* bird = nullptr;
        if (i < static_cast<int32_t>(birdListPrefabHolder.size()) && birdListPrefabHolder[i])
            bird = engine::Instantiate(birdListPrefabHolder[i], engine::Vec3{}, 0);
        if (!bird) {
            engine::Log::Error("TaskManagerAddBirds: bird template " + std::to_string(i + 1) + " is missing");
        } else {
            if (engine::Transform* perch = StartPerch(i)) bird->transform().SetParent(perch);
            // SetParent keeps the bird's place in the world, so the local position is zeroed after
            // it; in the other order the bird would stay at the origin.
            bird->transform().SetLocalPosition({});
        }
        birdListHolder.push_back(bird);
    }
}

void TaskManagerAddBirds::ReadDifficulty() {
    const GameState* state = GameState::Instance.get();
    if (!state) return;
    const int32_t difficulty = state->levelDificculty;
    if (difficulty < 1 || difficulty > 3) return;  // the scene's own values stay
    // Difficulty 2 reads row 1, for example, and gives a new-balloon delay of 0.11, a result time
    // of 2.0 and 10 for the task.
    const DifficultyTiming& timing = kTimings[difficulty - 1];
    timeDelayNewBaloon = timing.timeDelayNewBaloon;
    timeShowResult = timing.timeShowResult;
    timerTaskMax = timing.timerTaskMax;
}

void TaskManagerAddBirds::ReadTexts() {
    const engine::LocalizationService& texts = engine::Services::Localization();
    wellDone = texts.Text("WellDone");
    startValue = texts.Text("start");
    wrongAnswerText = texts.Text("wrongAnswer");
    hurryUpText = texts.Text("hurryUp");
    boomed = texts.Text("Boomed") + " ";
    boom = texts.Text("Boom") + "!!!";
}

// Walks the tree depth first, a parent before its children, so the order of the hierarchy becomes
// the order of the climb and the first match is branch 0. An object that is switched off is not
// taken itself, but its children are still searched.
std::vector<engine::Transform*> TaskManagerAddBirds::GetBranches(engine::Transform* current,
                                                                 const std::string& branchTag) {
    std::vector<engine::Transform*> branches;
    if (!current) return branches;
    engine::GameObject* object = current->gameObject();
    if (object->CompareTag(branchTag) && object->activeSelf()) branches.push_back(current);
    for (engine::Transform* child : current->children()) {
        for (engine::Transform* branch : GetBranches(child, branchTag)) branches.push_back(branch);
    }
    return branches;
}

// The limits depend on birdsinHouse through LevelProgress, so this has to run again whenever that
// count changes; SendBirdHome does so right after raising it.
void TaskManagerAddBirds::SetMaxMinLimits() {
    const TaskNumbers::Limits limits = TaskNumbers::LimitsFor(minmaxVal, LevelProgress());
    maxZ = limits.maxZ;
    minZ = limits.minZ;
}

// ---- every frame ----------------------------------------------------------------------------

void TaskManagerAddBirds::Update() {
    const float dt = engine::Time::deltaTime();
    // In the idle and answered states neither branch runs, so the countdown and the sun stand
    // still while a verdict is shown.
    if (taskStatus == kTaskRunning)
        UpdateTask(dt);
    else if (taskStatus == kBalloonRain)
        UpdateRain(dt);
}

void TaskManagerAddBirds::CountDown(float dt) {
    timerTask -= dt;
    // A remainder such as 0.00005 or -0.00005 becomes exactly 0, while a larger overshoot stays
    // negative.
    if (std::fabs(timerTask) < kTimerTolerance) timerTask = 0;
}

void TaskManagerAddBirds::UpdateTask(float dt) {
    CountDown(dt);
    // Without this the sun would sink past the horizon while the task waits: at -0.2 of 10 the
    // fraction would be 1.02.
    if (timerTask < 0 && WaitsForAnswer()) timerTask = 0;
    // The sun moves before the time-out is handled, so the frame that ends the task has it down
    // already.
    MoveSunTo(timerTaskMax - timerTask, timerTaskMax);
    if (timerTask <= 0 && !WaitsForAnswer()) TimeIsUpForTask();
}

void TaskManagerAddBirds::MoveSunTo(float elapsed, float total) {
    if (!timerSunScript) return;
    // With 22.5 left of 30 the elapsed time is 7.5 and the fraction 0.25. A total of zero counts
    // as fully elapsed, which avoids the division.
    timerSunScript->MoveSun(total > 0 ? elapsed / total : 1.0f);
}

// ---- binding --------------------------------------------------------------------------------

void TaskManagerAddBirds::Fields(engine::FieldVisitor& f) {
    // The private completed_, feedback_ and rainSoundFrame_ are not visited; they belong to the
    // running level only.
    f("Add", Add);
    f("audioSourceMusic", audioSourceMusic);
    f("BaloonRainHolder", BaloonRainHolder);
    f("birdHolder", birdHolder);
    f("birdListHolder", birdListHolder);
    f("birdListPrefabHolder", birdListPrefabHolder);
    f("BoomedBaloonsTotal", BoomedBaloonsTotal);
    f("BalloonsToBoom", BalloonsToBoom);
    f("ScoreTotal", ScoreTotal);
    f("birdsinHouse", birdsinHouse);
    f("boom", boom);
    f("boomed", boomed);
    f("branchList", branchList);
    f("cactus", cactus);
    f("EmptyBaloonHolder", EmptyBaloonHolder);
    f("end1", end1);
    f("end2", end2);
    f("end3", end3);
    f("hurryUpText", hurryUpText);
    f("maxZ", maxZ);
    f("minmaxVal", minmaxVal);
    f("minZ", minZ);
    f("NumberHolder", NumberHolder);
    f("orgColor", orgColor);
    f("parrotPositionBranch", parrotPositionBranch);
    f("results", results);
    f("Rocket", Rocket);
    f("SpawnPoint", SpawnPoint);
    f("rainClearOf", rainClearOf);
    f("stageFinished", stageFinished);
    f("start1", start1);
    f("start2", start2);
    f("start3", start3);
    f("startValue", startValue);
    f("sunTimer", sunTimer);
    f("missedTasksInLevel", missedTasksInLevel);
    f("taskStatus", taskStatus);
    f("text", text);
    f("timeDelayNewBaloon", timeDelayNewBaloon);
    f("timerRainCreateBaloons", timerRainCreateBaloons);
    f("timerRainMax", timerRainMax);
    f("timerSpawnBaloonEmpty", timerSpawnBaloonEmpty);
    f("timerSunScript", timerSunScript);
    f("timerTask", timerTask);
    f("timerTaskMax", timerTaskMax);
    f("timeShowResult", timeShowResult);
    f("tryNo", tryNo);
    f("waypointsTransformList", waypointsTransformList);
    f("wellDone", wellDone);
    f("wrongAnswerText", wrongAnswerText);
    f("x", x);
    f("y", y);
}

void TaskManagerAddBirds::Operations(engine::OperationTable<TaskManagerAddBirds>& ops) {
    // Start registers NewTask, RightAnswer, WrongAnswer and StartBallonRain on the bus by name
    // alone, so those strings and the ones here must stay the same.
    ops("NewTask", &TaskManagerAddBirds::NewTask);
    ops("NewTaskDemand", &TaskManagerAddBirds::NewTaskDemand);
    ops("RightAnswer", &TaskManagerAddBirds::RightAnswer);
    ops("WrongAnswer", &TaskManagerAddBirds::WrongAnswer);
    ops("StartBallonRain", &TaskManagerAddBirds::StartBallonRain);
    ops("StartFireworks", &TaskManagerAddBirds::StartFireworks);
    ops("MoveParrot", &TaskManagerAddBirds::MoveParrot);
    ops("EnableBaloonPress", &TaskManagerAddBirds::EnableBaloonPress);
    ops("TimeIsUpForBaloonRain", &TaskManagerAddBirds::TimeIsUpForBaloonRain);
    ops("RemoveLeftBaloons", &TaskManagerAddBirds::RemoveLeftBaloons);
}

}  // namespace game
