// The controller of one task level. It poses a sum and lays out three answer balloons, times the
// answer with the sun, judges the answers the balloons report, moves the climbing bird up and
// down the tree, sends birds home, runs the fireworks and the balloon-rain bonus stage, and at
// the end of the level keeps the best score of the range and goes back to the level menu.
//
// Its work is spread over four files: this class's set-up and frame step
// (task_manager_add_birds.cpp), posing tasks (_tasks.cpp), answers and the bird's climb
// (_answers.cpp), and fireworks, rain and the level's end (_rain.cpp).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/messages/notification.h"
#include "engine/routines/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/core/global_structures.h"
#include "game/task/feedback_text.h"
#include "game/task/rain_lanes.h"
#include "game/task/task_numbers.h"
#include "game/task/timer_sun_script.h"

namespace game {

class AnswerReveal;
class TaskReader;

class TaskManagerAddBirds final : public engine::Component {
    ENGINE_COMPONENT(TaskManagerAddBirds)
public:
    // Values of taskStatus.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kTaskRunning = 1;
    static constexpr int32_t kAnswered = 2;  // or the level is finishing
    static constexpr int32_t kBalloonRain = 4;

    static constexpr const char* kBranchTag = "Branch";
    static constexpr float kRocketLifetime = 4.25f;
    static constexpr float kRainBalloonLifetime = 12.0f;
    static constexpr float kRainGrowthAfterLastBird = 2.5f;
    static constexpr int32_t kAllPoppedBonus = 10;

    bool Add = true;
    engine::Ref<engine::AudioSource> audioSourceMusic;
    engine::Ref<engine::GameObject> BaloonRainHolder;
    engine::Ref<engine::GameObject> birdHolder;
    std::vector<engine::Ref<engine::GameObject>> birdListHolder;
    std::vector<engine::AssetRef<engine::Prefab>> birdListPrefabHolder;
    int32_t BoomedBaloonsTotal = 0;
    int32_t BalloonsToBoom = 0;
    int32_t ScoreTotal = 0;
    int32_t birdsinHouse = 0;
    std::string boom = "Boom";
    std::string boomed = "Boomed";
    std::vector<engine::Ref<engine::Transform>> branchList;
    engine::Ref<engine::GameObject> cactus;
    engine::AssetRef<engine::Prefab> EmptyBaloonHolder;
    engine::Ref<engine::Transform> end1, end2, end3;
    std::string hurryUpText;
    int32_t maxZ = 0;
    GlobalStructures::MaxMinTaskValues minmaxVal;
    int32_t minZ = 0;
    engine::AssetRef<engine::Prefab> NumberHolder;
    engine::Color orgColor;
    int32_t parrotPositionBranch = -1;
    std::vector<engine::Ref<engine::GameObject>> results;
    engine::AssetRef<engine::Prefab> Rocket;
    engine::Ref<engine::GameObject> SpawnPoint;
    std::vector<engine::Ref<engine::RectTransform>> rainClearOf;  // the points counters: no rain comes in under them
    bool stageFinished = false;
    engine::Ref<engine::Transform> start1, start2, start3;
    std::string startValue = "Start";
    engine::Ref<engine::GameObject> sunTimer;
    int32_t missedTasksInLevel = 0;
    int32_t taskStatus = kIdle;
    engine::Ref<engine::Text> text;
    float timeDelayNewBaloon = 0.14f;
    float timerRainCreateBaloons = 0;
    float timerRainMax = 12.25f;
    float timerSpawnBaloonEmpty = 0;
    engine::Ref<TimerSunScript> timerSunScript;
    float timerTask = 0;
    float timerTaskMax = 30;
    float timeShowResult = 1.5f;
    int32_t tryNo = 0;
    std::vector<engine::Ref<engine::Transform>> waypointsTransformList;
    std::string wellDone = "Well done";
    std::string wrongAnswerText;
    int32_t x = 0;
    int32_t y = 0;

    // ---- set-up and tasks ----
    float LevelProgress() const { return TaskNumbers::LevelProgress(birdsinHouse); }
    static std::vector<engine::Transform*> GetBranches(engine::Transform* current,
                                                       const std::string& branchTag);
    void SetMaxMinLimits();
    void NewTask();
    void NewTaskDemand();
    void SetTask();
    void SetAnswers();
    engine::GameObject* instantiateNewNumber();
    GlobalEnums::enumColorNames GenerateRandomColor();
    // The numbers of the current task as shown.
    TaskNumbers::Shown ShownNumbers() const { return TaskNumbers::ShownNumbers(Add, x, y); }

    // ---- answers, timer and the bird ----
    void RightAnswer();
    void WrongAnswer();
    void TimeIsUpForTask();
    void SetAnswerTrue();
    void SetAnswerFalse(bool last);
    void SetAnswerTimeIsOut();
    void MoveParrotToNextStaypoint();
    void MoveParrotToPreviousStaypoint();
    void MoveParrot(bool forward);
    void EnableBaloonPress();
    engine::Routine WaitingMethodAfterAnswer();
    engine::Routine WaitingMethodBranchUp(float delay);
    engine::Routine WaitingMethodBirdInTheHouse(float delay);
    engine::Routine WaitingMethodLevelCompleted(float delay);

    // ---- fireworks, rain and the end of the level ----
    void StartFireworks(int32_t numberOfRockets);
    void StartBallonRain(const engine::Notification& info);
    void InstantiateNewEmptyBaloon();
    struct CounterShadow {
        std::vector<RainLanes::Span> under;
        float bottom = 1e9f;  // world y; above everything when there is no counter
    };
    CounterShadow UnderTheCounters() const;
    void StartBaloonEmptyText();
    void SetWinBaloonEmpty();
    void WaitingMethodAfterBaloonRain();
    void Complete();
    void TimeIsUpForBaloonRain();
    void RemoveLeftBaloons();
    // The level's score: rain balloons and bonuses plus task points, less maxZ per penalty.
    int32_t LevelScore() const;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<TaskManagerAddBirds>& ops);

private:
    void AddHelpers();
    TaskReader* Reader() const;
    AnswerReveal* Reveal() const;
    static bool WaitsForAnswer();
    void CreateBirds();
    void ReadDifficulty();
    void ReadTexts();
    void CountDown(float dt);
    void UpdateTask(float dt);
    void UpdateRain(float dt);
    void MoveSunTo(float elapsed, float total);
    void PlaceAnswers();
    void WriteAnswer(engine::GameObject* answer, int32_t number, GlobalEnums::enumColorNames color,
                     bool right);
    void DestroyWrongBalloons(bool keepRight);
    // The level's score is kept here alone (ScoreTotal, BoomedBaloonsTotal, missedTasksInLevel);
    // the counters on the screen show what these post (and the bonus counter each popped rain
    // balloon's point, which the level counts when the rain ends).
    void AddTaskPoints(int32_t points);
    void AddAllPoppedBonus();
    engine::Transform* Branch(int32_t index) const;
    void PutBirdOn(engine::Transform* place);
    void GlideBird();
    void CallBird(int32_t mode);
    engine::Transform* StartPerch(int32_t bird) const;
    engine::Transform* House(int32_t bird) const;
    void SendBirdHome();
    void ShowNewBest(const std::string& newBest);
    // A load that replaces the level is under way: nothing new may start.
    bool LevelEnding() const;

    bool completed_ = false;  // "Back" was posted; a level ends once
    FeedbackText feedback_;   // the message on the task text
    int64_t rainSoundFrame_ = -1;  // the frame the rain's sound last started in
};

}  // namespace game
