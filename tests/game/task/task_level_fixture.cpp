/*
 * Builds a small task level out of plain objects, runs it frame by frame and presses its balloons
 * on behalf of the tests. The constructor registers the types, points the assets at the fixtures
 * and installs recording services; Build then makes the scene, wires the level to it and runs the
 * first frame. Helpers that read the level or the game state work only after Build. The recording
 * services and score panels write to one shared list, Calls(), so a test can check calls and their
 * order across objects.
 */
#include "task_level_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/component_type.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/particles/register_particle_types.h"
#include "engine/render/text_mesh.h"
#include "engine/runtime/render_module.h"
#include "engine/services/services.h"
#include "engine/ui/register_ui_types.h"
#include "game/balloons/baloon_script.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/effects/special_effects_helper.h"
#include "game/game.h"
#include "game/input/letter_ai_movement_script.h"
#include "game/task/register_task.h"
#include "support/recorder.h"

namespace task_testing {

// One list for the whole process: it outlives each test, which is why the fixture's constructor
// clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Compares whole entries, arguments included: "ScorePanel AddScore 1" does not count an AddScore
// 10.
int CountCalls(const std::string& call) {
    return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
}

void ScoreAdder::AddScore(int32_t n) {
    total += n;
    // The object's name leads the entry, which tells the score panel from the extra panel.
    Calls().push_back(name() + " AddScore " + std::to_string(n));
}

void ScoreAdder::AddScoreNoPopUp(int32_t n) {
    total += n;
    Calls().push_back(name() + " AddScoreNoPopUp " + std::to_string(n));
}

void MessageLog::Start() {
    engine::Bus().Register(this, "Back");
    engine::Bus().Register(this, "SetGUIfreeToClick");
}

// Positions are logged in rounded tenths, so tiny float errors do not change the text: x 1.52 and
// y -0.3 give "15 -3". Depth is left out.
void RecordingServices::SandStormEffect(engine::Vec3 p) {
    Calls().push_back("SandStormEffect " + std::to_string(std::lround(p.x * 10)) + " " +
                      std::to_string(std::lround(p.y * 10)));
}

// Runs again for each test in the process, so anything added here must bear being registered
// repeatedly.
void RegisterTestTypes() {
    game::RegisterAll();
    engine::Prefab::RegisterLoader();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterUiTypes();
    game::RegisterTaskTypes();
    engine::RegisterParticleTypes();
    engine::ComponentRegistry::Register<game::BaloonScript>();
    engine::ComponentRegistry::Register<game::LetterAIMovementScript>();
    engine::ComponentRegistry::Register<game::PenRocketRainMovementScript>();
    engine::ComponentRegistry::Register<ScoreAdder>();
    engine::ComponentRegistry::Register<MessageLog>();
}

std::string FixtureAssets() {
    return std::string(SKYSUMS_SOURCE_DIR) + "/tests/game/task/fixtures/assets";
}

// ---- the fixture ----------------------------------------------------------------------------

TaskLevelTest::TaskLevelTest() {
    RegisterTestTypes();
    engine::Assets::SetRoot(FixtureAssets());
    // Nothing an earlier test loaded may carry over, so the cache is emptied and the texts are
    // read again once the root is set.
    engine::Assets::ClearCache();
    engine::Services::Localization().Reload();
    auto services = std::make_unique<RecordingServices>();
    // The pointer is taken before ownership moves to LevelServices; it is valid only while these
    // services stay installed.
    services_ = services.get();
    game::LevelServices::Install(std::move(services));
    // A fixed seed makes the level's random choices the same in each run.
    engine::Random::Seed(1);
    Calls().clear();
}

TaskLevelTest::~TaskLevelTest() {
    // Takes the recording services out again, so they do not reach a later test that wants the
    // real ones.
    game::LevelServices::Install(nullptr);
}

// The tree, places and display come before the level, because the wiring below looks their objects
// up by name and uses them without a null check.
void TaskLevelTest::Build(const LevelSpec& spec) {
    state_ = world.CreateObject("GameState")->AddComponent<game::GameState>();
    state_->enumScreenType = spec.screen;
    state_->levelDificculty = spec.difficulty;
    BuildTree(spec.branches);
    BuildPlaces(spec.waypoints);
    BuildDisplay();
    world.CreateObject("Messages")->AddComponent<MessageLog>();
    auto* effects = world.CreateObject("SpecialEffectsHelper")->AddComponent<game::SpecialEffectsHelper>();
    effects->TargetHitWithPenColorExplosionEffect.SetPath("prefabs/Explosion.json");

    level_ = world.CreateObject("TaskManager")->AddComponent<game::TaskManagerAddBirds>();
    level_->Add = spec.add;
    level_->timeDelayNewBaloon = spec.sceneBalloonDelay;
    level_->birdListPrefabHolder.assign(3, engine::AssetRef<engine::Prefab>("prefabs/Bird.json"));
    level_->cactus = cactus;
    // A prefab the spec switches off stays unset, which lets a test run without rockets, for
    // example.
    if (spec.numberHolder) level_->NumberHolder.SetPath("prefabs/AnswerBalloon.json");
    if (spec.rainBalloon) level_->EmptyBaloonHolder.SetPath("prefabs/RainBalloon.json");
    if (spec.rocket) level_->Rocket.SetPath("prefabs/Rocket.json");
    for (engine::GameObject* w : waypoints) level_->waypointsTransformList.push_back(&w->transform());
    level_->text = text_;
    level_->sunTimer = world.Find("SunTimer");
    level_->BaloonRainHolder = rainHolder;
    level_->SpawnPoint = world.Find("SpawnPoint");
    const char* perches[] = {"Perch1", "Perch2", "Perch3"};
    const char* houses[] = {"House1", "House2", "House3"};
    // Pointers to the level's six separate fields let one loop pair perch, house and bird by
    // index.
    engine::Ref<engine::Transform>* starts[] = {&level_->start1, &level_->start2, &level_->start3};
    engine::Ref<engine::Transform>* ends[] = {&level_->end1, &level_->end2, &level_->end3};
    for (int i = 0; i < 3; ++i) {
        *starts[i] = &world.Find(perches[i])->transform();
        *ends[i] = &world.Find(houses[i])->transform();
    }
    // Runs last, so the level starts with all its fields set, as it would when loaded from a
    // scene.
    Frames(1);
}

// Branches zig-zag up the trunk, lowest first, with an untagged twig beside them.
void TaskLevelTest::BuildTree(int branchCount) {
    cactus = world.CreateObject("Cactus");
    cactus->transform().SetPosition({3, -6, 0});
    for (int i = 0; i < branchCount; ++i) {
        engine::GameObject* b = world.CreateObject("Branch" + std::to_string(i), &cactus->transform());
        b->SetTag("Branch");
        // Relative to the cactus: (-1, 1), (1, 3), (-1, 5) and so on. With the cactus at (3, -6),
        // the lowest branch stands at (2, -5).
        b->transform().SetLocalPosition({i % 2 ? 1.0f : -1.0f, 2.0f * i + 1, 0});
        branches.push_back(b);
    }
    // A level that took each child of the cactus for a branch, without looking at the tag, would
    // count this one too.
    world.CreateObject("Twig", &cactus->transform());
}

void TaskLevelTest::BuildPlaces(int waypointCount) {
    for (int i = 0; i < 3; ++i) {
        world.CreateObject("Perch" + std::to_string(i + 1))->transform().SetPosition({-4.0f + i, -7, 0});
        world.CreateObject("House" + std::to_string(i + 1))->transform().SetPosition({2.0f + i, 7, 0});
    }
    for (int i = 0; i < waypointCount; ++i) {
        // The waypoints share one name, so the level gets them through the list and not by lookup.
        engine::GameObject* w = world.CreateObject("Waypoint_AI_letter");
        w->transform().SetPosition({-3.0f + i, 1.0f + 0.5f * i, 0});
        waypoints.push_back(w);
    }
}

void TaskLevelTest::BuildDisplay() {
    text_ = world.CreateObject("TaskText")->AddComponent<engine::Text>();
    // A colour of its own lets tests see when the text turns back after a verdict.
    text_->color = engine::Color{0.118f, 0.165f, 0.220f, 1};
    sun = world.CreateObject("Sun");
    sun->transform().SetPosition({-3, 6, 2});
    horizon = world.CreateObject("Horizon");
    // Its depth differs from the sun's, so tests can tell that the sun keeps its own.
    horizon->transform().SetPosition({-1, -2, 5});
    auto* timer = world.CreateObject("SunTimer")->AddComponent<game::TimerSunScript>();
    timer->sun = sun;
    timer->horison = horizon;
    rainHolder = world.CreateObject("BaloonRainHolder");
    rainHolder->transform().SetPosition({5, 5, 0});
    world.CreateObject("SpawnPoint")->transform().SetPosition({0, 9, 0});
    scorePanel = world.CreateObject("ScorePanel")->AddComponent<ScoreAdder>();
    extraPanel = world.CreateObject("ExtraPanel")->AddComponent<ScoreAdder>();
}

void TaskLevelTest::Frames(int n) {
    testing_support::RunFrames(world, n);
}
void TaskLevelTest::RunFor(double seconds) {
    // Rounded, because a product such as 0.6 * 60 may land just below the whole number and a plain
    // cast would lose a frame.
    Frames(static_cast<int>(std::lround(seconds * 60)));
}

// The condition is checked after each frame and not before the first, so the shortest result is
// 1/60 even if it already holds. Returns -1 when the limit passes.
double TaskLevelTest::RunUntil(const std::function<bool()>& done, double limit) {
    for (int frame = 1; frame <= limit * 60; ++frame) {
        Frames(1);
        if (done()) return frame / 60.0;
    }
    return -1;
}

// Destroyed balloons stay in the level's list until the frame ends, so those waiting to go are
// left out; the rest keep the list's order.
std::vector<engine::GameObject*> TaskLevelTest::Answers() {
    std::vector<engine::GameObject*> out;
    for (auto& r : level_->results)
        if (r && !r->destroyPending()) out.push_back(r.get());
    return out;
}

std::string TaskLevelTest::Label(engine::GameObject* balloon) const {
    const auto* label = balloon->GetComponentInChildren<engine::TextMesh>();
    return label ? label->text : std::string();
}

// Stands in for a press without the balloon's own burst and its 0.2 second delay: the level has
// the answer when this returns.
void TaskLevelTest::AnswerRight() {
    for (engine::GameObject* b : Answers()) {
        auto* script = b->GetComponent<game::BaloonScript>();
        if (!script->rightAnswer) continue;
        state_->BaloonFreeToClick = false;  // a press closes the balloons
        // Posted before the balloon is destroyed, because its script is the sender.
        world.bus().Post(script, "RightAnswer");
        engine::Destroy(b);
        return;
    }
    ADD_FAILURE() << "no right balloon to press";
}

// Takes the first wrong balloon left, so a second call presses the other one and a third fails the
// test for want of a balloon.
void TaskLevelTest::AnswerWrong() {
    for (engine::GameObject* b : Answers()) {
        auto* script = b->GetComponent<game::BaloonScript>();
        if (script->rightAnswer) continue;
        state_->BaloonFreeToClick = false;
        world.bus().Post(script, "WrongAnswer");
        engine::Destroy(b);
        return;
    }
    ADD_FAILURE() << "no wrong balloon to press";
}

void TaskLevelTest::SolveOne() {
    Post("NewTask");
    AnswerRight();
    Frames(1);
}

// Counts the explosions still in the world at this moment, not all there have been.
int TaskLevelTest::Explosions() const {
    int n = 0;
    for (engine::GameObject* root : world.roots()) n += root->name() == "Explosion";
    return n;
}

// A bird's place is the name of its parent, such as "Branch0"; empty if it has none. An index past
// the list throws.
std::string TaskLevelTest::BirdPlace(int bird) const {
    engine::GameObject* b = level_->birdListHolder.at(bird).get();
    return b && b->parent() ? b->parent()->name() : std::string();
}

}  // namespace task_testing
