// After a bird goes home: the fireworks, the balloon rain, and after the last bird the level's
// score, the best score of the range and the way back to the level menu.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/camera.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "game/balloons/rain_drift.h"
#include "game/core/game_state.h"
#include "game/task/level_services.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_record.h"
#include "game/task/task_text.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {

using GlobalEnums::enumColorNames;
using GlobalMethodes::GetColorFromEnumColorName;

constexpr float kFinalClipOverlap = 0.15f;  // the final rockets rise just before the clip ends
constexpr float kRainEdgeMargin = 1.6f;     // rain balloons keep this far from the screen's sides
constexpr float kRainBalloonHalfWidth = 0.8f;  // the rain balloon's picture, and a little room
constexpr float kShortTint = 0.1f;
constexpr float kResultTextAt = 0.1f;  // the result's colour follows its text this late
constexpr float kSweepSeconds = 1.2f;

engine::Vec3 RocketPlace(LevelServices& services, int32_t i) {
    if (i == 2) return services.BottomRight();
    if (i == 1) return services.BottomLeft();
    return services.BottomCenter();
}

}  // namespace

// ---- the last bird --------------------------------------------------------------------------

engine::Routine TaskManagerAddBirds::WaitingMethodLevelCompleted(float delay) {
    taskStatus = kAnswered;
    co_await engine::Wait(delay);
    const float back = 3 * delay - 0.5f;
    engine::Sequence& seq = feedback_.Begin(*this, orgColor);
    TaskText::TypeAt(seq, text.get(), 0, wellDone);
    TaskText::TintAt(seq, text.get(), 0, GetColorFromEnumColorName(enumColorNames::green));
    TaskText::TintAt(seq, text.get(), back, orgColor);
    TaskText::TypeAt(seq, text.get(), back, "");
    stageFinished = true;
    const float wait = LevelServices::Current().PlayLastStageFinished() - kFinalClipOverlap;
    co_await engine::Wait(std::max(wait, 0.0f));
    StartFireworks(3);
}

// ---- fireworks ------------------------------------------------------------------------------

// Each rocket starts a rain when it is removed, 4.25 s after its launch.
void TaskManagerAddBirds::StartFireworks(int32_t numberOfRockets) {
    if (LevelEnding()) return;
    LevelServices& services = LevelServices::Current();
    services.HideBanner();
    for (int32_t i = 0; i < numberOfRockets; ++i) {
        const engine::Vec3 place = RocketPlace(services, i);
        if (engine::GameObject* rocket = Rocket ? engine::Instantiate(Rocket, place, 0) : nullptr) {
            rocket->SetName("_RuntimeCreated_penRocket_" + std::to_string(i));
            const float grow = services.ChangedScale().x * services.GrowUpFactor();
            const engine::Vec3 s = rocket->transform().localScale();
            rocket->transform().SetLocalScale({s.x * grow, s.y * grow, s.z * grow});
            rocket->SetActive(true);
            engine::Destroy(rocket, kRocketLifetime);
        } else {
            engine::Log::Error("TaskManagerAddBirds: no Rocket template; no rain will follow");
        }
        services.SandStormEffect(place + engine::Vec3{0, 1, 0});
    }
}

// ---- the rain -------------------------------------------------------------------------------

// The three final rockets are removed in one frame and start the rain three times over: its
// sound plays once. A rocket removed with a level on its way out (the child went back during the
// fireworks) starts nothing.
void TaskManagerAddBirds::StartBallonRain(const engine::Notification& info) {
    if (LevelEnding()) return;
    if (rainSoundFrame_ != engine::Time::frameCount()) {
        rainSoundFrame_ = engine::Time::frameCount();
        LevelServices::Current().PlayExplosionRain();
    }
    const int32_t seconds = info.data.asInt().value_or(0);
    if (BaloonRainHolder) BaloonRainHolder->transform().SetPosition({0, 0, 0});
    taskStatus = kBalloonRain;
    if (stageFinished) timerRainMax += kRainGrowthAfterLastBird;
    timerTask = timerRainMax;
    timerRainCreateBaloons += static_cast<float>(seconds);
    timerSpawnBaloonEmpty = engine::Time::time();
    StartBaloonEmptyText();
}

void TaskManagerAddBirds::StartBaloonEmptyText() {
    engine::Text* label = text.get();
    const engine::Color c0 = feedback_.RestingColor(label, orgColor);
    const float back = timerRainCreateBaloons + 1;
    engine::Sequence& seq = feedback_.Begin(*this, c0);
    TaskText::TypeAt(seq, label, 0, boom);
    TaskText::TintAt(seq, label, 0, GetColorFromEnumColorName(enumColorNames::yellow));
    TaskText::TintAt(seq, label, back, c0);
    TaskText::TypeAt(seq, label, back, "");
}

// The rain ends when its time is up, or earlier once no balloon is made any more and none is
// left in the sky.
void TaskManagerAddBirds::UpdateRain(float dt) {
    CountDown(dt);
    MoveSunTo(timerRainMax - timerTask, timerRainMax);
    if (timerTask <= 0) {
        taskStatus = kIdle;
        SetWinBaloonEmpty();
    } else if (timerRainCreateBaloons > 0) {
        timerRainCreateBaloons -= dt;
        const float now = engine::Time::time();
        if (timerSpawnBaloonEmpty < now) {
            InstantiateNewEmptyBaloon();
            timerSpawnBaloonEmpty = now + timeDelayNewBaloon;
        }
    } else if (!BaloonRainHolder || BaloonRainHolder->transform().childCount() == 0) {
        taskStatus = kIdle;
        timerTask = 0;
        SetWinBaloonEmpty();
    }
}

// The sky's x that lies under a counter, widened by a balloon's half width (no balloon's middle
// comes in there), and the lowest of the counters' lower edges.
TaskManagerAddBirds::CounterShadow TaskManagerAddBirds::UnderTheCounters() const {
    CounterShadow shadow;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return shadow;
    for (const engine::Ref<engine::RectTransform>& counter : rainClearOf) {
        if (!counter || !counter->gameObject()->activeInHierarchy()) continue;
        const engine::Rect r = counter->ScreenRect();
        const engine::Vec3 a = camera->ScreenToWorldPoint({r.x, r.y, 0});
        const engine::Vec3 b = camera->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0});
        shadow.under.push_back({std::min(a.x, b.x) - kRainBalloonHalfWidth, std::max(a.x, b.x) + kRainBalloonHalfWidth});
        shadow.bottom = std::min(shadow.bottom, std::min(a.y, b.y));
    }
    return shadow;
}

void TaskManagerAddBirds::InstantiateNewEmptyBaloon() {
    if (!EmptyBaloonHolder) return;
    const float half = LevelServices::Current().WorldWidth() / 2 - kRainEdgeMargin;
    const engine::Vec3 spawn = SpawnPoint ? SpawnPoint->transform().position() : engine::Vec3{};
    CounterShadow shadow = UnderTheCounters();
    for (RainLanes::Span& s : shadow.under) s = {s.from - spawn.x, s.to - spawn.x};
    const float u = engine::Random::value();
    const float offset = RainLanes::Pick({-half, half}, std::move(shadow.under), u);
    engine::Transform* holder = BaloonRainHolder ? &BaloonRainHolder->transform() : nullptr;
    engine::GameObject* balloon =
        engine::Instantiate(EmptyBaloonHolder, spawn + engine::Vec3{offset, 0, 0}, 0, holder);
    if (balloon) {
        engine::Destroy(balloon, kRainBalloonLifetime);
        // Below the counters it spreads out: the same draw, over the whole width, so that balloons
        // further left between the counters end further left.
        if (auto* drift = balloon->GetComponent<RainDrift>()) {
            drift->lane = spawn.x - half + u * 2 * half;
            drift->clearBelow = shadow.bottom;
        }
    }
    ++BalloonsToBoom;
}

// ---- the end of a rain ----------------------------------------------------------------------

void TaskManagerAddBirds::SetWinBaloonEmpty() {
    engine::Text* label = text.get();
    const engine::Color c0 = feedback_.RestingColor(label, orgColor);
    GameState* state = GameState::Instance.get();
    const int32_t popped = state ? state->BoomedBaloons : 0;
    // Each popped balloon has shown itself on the bonus counter already; the level counts them now.
    BoomedBaloonsTotal += popped;
    engine::Sequence& seq = feedback_.Begin(*this, c0);
    if (BalloonsToBoom == popped) {
        AddAllPoppedBonus();
        LevelServices::Current().PlaySoundWellDone();
        TaskText::TypeAt(seq, label, 0, wellDone, engine::kDefaultEase);
        TaskText::TintAt(seq, label, kResultTextAt, GetColorFromEnumColorName(enumColorNames::green),
                         TaskText::kTweenSeconds, engine::kDefaultEase);
    } else {
        LevelServices::Current().PlaySoundInfo();
        TaskText::TypeAt(seq, label, 0, boomed + std::to_string(popped), engine::kDefaultEase);
        TaskText::TintAt(seq, label, kResultTextAt, GetColorFromEnumColorName(enumColorNames::yellow),
                         TaskText::kTweenSeconds, engine::kDefaultEase);
    }
    TaskText::TypeAt(seq, label, timeShowResult, "", engine::kDefaultEase);
    TaskText::TintAt(seq, label, timeShowResult, c0, kShortTint, engine::kDefaultEase);
    TaskText::CallAt(*this, timeShowResult + 0.5f, [this] { WaitingMethodAfterBaloonRain(); });
    BalloonsToBoom = 0;
    if (state) state->BoomedBaloons = 0;
}

// Like the task points: the level's total and the bonus counter change together, here only.
void TaskManagerAddBirds::AddAllPoppedBonus() {
    BoomedBaloonsTotal += kAllPoppedBonus;
    engine::Bus().Post(this, "SetBalloonsToMenu", engine::Value(kAllPoppedBonus));
}

int32_t TaskManagerAddBirds::LevelScore() const {
    return std::max(0, BoomedBaloonsTotal + ScoreTotal - maxZ * missedTasksInLevel);
}

void TaskManagerAddBirds::WaitingMethodAfterBaloonRain() {
    if (!stageFinished) {
        NewTask();
        return;
    }
    // The level is over: the camera closes in on the three birds at home while it hands over.
    engine::Bus().Post(this, "ZoomInCameraStart");
    const int32_t score = LevelScore();
    const std::string newBest = engine::Services::Localization().Text("NewBest");
    engine::Log::Info(newBest + " " + std::to_string(score));
    GameState* state = GameState::Instance.get();
    if (!state || !state->OfferScore(state->enumScreenType, score)) {
        Complete();
        return;
    }
    ShowNewBest(newBest);
}

void TaskManagerAddBirds::ShowNewBest(const std::string& newBest) {
    engine::Text* label = text.get();
    // Nothing follows the new best on the text, so nothing replaces this message before its end.
    engine::Sequence& seq = feedback_.Begin(*this, orgColor);
    TaskText::TypeAt(seq, label, 0, newBest, engine::kDefaultEase);
    TaskText::TintAt(seq, label, kResultTextAt, GetColorFromEnumColorName(enumColorNames::yellow),
                     TaskText::kTweenSeconds, engine::kDefaultEase);
    TaskText::TypeAt(seq, label, timeShowResult, "", engine::kDefaultEase);
    TaskText::TintAt(seq, label, timeShowResult, orgColor, kShortTint, engine::kDefaultEase);
    seq.OnComplete([this] { Complete(); });
}

// The level ends once: a second "Back" would leave the level menu as well.
void TaskManagerAddBirds::Complete() {
    if (completed_) return;
    completed_ = true;
    TaskRecord::LevelEnded(*this);
    engine::Bus().Post(this, "SetGUIfreeToClick", engine::Value(false));
    engine::Bus().Post(this, "Back");
}

bool TaskManagerAddBirds::LevelEnding() const {
    return engine::SceneManager::Current().activeSceneEnding();
}

// ---- for the scene --------------------------------------------------------------------------

void TaskManagerAddBirds::TimeIsUpForBaloonRain() {
    taskStatus = kIdle;
    SetWinBaloonEmpty();
}

void TaskManagerAddBirds::RemoveLeftBaloons() {
    if (!BaloonRainHolder) return;
    const float away = -3 - LevelServices::Current().WorldWidth();
    engine::Tweens()
        .MoveAxis(BaloonRainHolder->transform(), engine::Axis::X, away, kSweepSeconds)
        .WithEase(engine::Ease::InCirc);
}

}  // namespace game
