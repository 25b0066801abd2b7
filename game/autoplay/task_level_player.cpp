#include "game/autoplay/task_level_player.h"

#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "game/autoplay/screen_reading.h"

#include <algorithm>

namespace game {

void TaskLevelPlayer::Step(AutoPlayer& player) {
    if (!startPressed_) PressStart(player);
    NoticeRain(player);
    PopRain(player);
    Answer(player);
}

void TaskLevelPlayer::PressStart(AutoPlayer& player) {
    if (startAt_ < 0) startAt_ = player.Range(kStartDelayMin, kStartDelayMax);
    if (player.sceneTime() < startAt_) return;
    // The level waits for Start while its task text says so; a child presses the big button
    // with the play sign, the one that starts the level.
    const std::string label = engine::Services::Localization().Text("start");
    if (ScreenReading::TaskText(player.world()) != label) return;
    engine::GameObject* start = ScreenReading::ButtonPosting(player.world(), "NewTask");
    if (start && player.TapObject(*start)) startPressed_ = true;
}

void TaskLevelPlayer::Answer(AutoPlayer& player) {
    const std::string text = ScreenReading::TaskText(player.world());
    const auto task = ScreenReading::ParseTask(text);
    if (!task) {
        shownTask_.clear();
        return;
    }
    // A sum newly on the screen (or back after a wrong answer): think before tapping.
    if (text != shownTask_) {
        shownTask_ = text;
        answerAt_ = player.sceneTime() + player.Range(kThinkMin, kThinkMax);
        chosen_ = nullptr;
    }
    if (player.sceneTime() < answerAt_ || !player.readyToTap()) return;
    if (!chosen_) chosen_ = Choose(player, task->result());
    for (const ScreenReading::SeenBalloon& b : ScreenReading::AnswerBalloons(player.world())) {
        if (b.object != chosen_.get()) continue;
        // While another balloon covers it, the child waits for a clear moment.
        const auto aim = ScreenReading::ClearAim(*b.object, b.aim, kAimReach * b.object->transform().lossyScale().x);
        if (aim && player.TapWorld(*aim)) {
            answerAt_ = player.sceneTime() + kRetryAfter;
            chosen_ = nullptr;
        }
    }
}

engine::GameObject* TaskLevelPlayer::Choose(AutoPlayer& player, int result) {
    std::vector<engine::GameObject*> right, wrong;
    for (const ScreenReading::SeenBalloon& b : ScreenReading::AnswerBalloons(player.world()))
        (b.number == result ? right : wrong).push_back(b.object);
    const bool answerRight = wrong.empty() || (!right.empty() && player.Chance(player.settings().rightAnswerChance));
    std::vector<engine::GameObject*>& pool = answerRight ? right : wrong;
    if (pool.empty()) return nullptr;
    return pool[static_cast<size_t>(player.Range(0, static_cast<int>(pool.size())))];
}

// Each rain balloon is judged once, when it comes into view: most are popped, some let fall.
void TaskLevelPlayer::NoticeRain(AutoPlayer& player) {
    rain_.erase(std::remove_if(rain_.begin(), rain_.end(), [](const RainBalloon& r) { return !r.object; }),
                rain_.end());
    for (const ScreenReading::SeenBalloon& b : ScreenReading::RainBalloons(player.world())) {
        const bool known = std::any_of(rain_.begin(), rain_.end(),
                                       [&](const RainBalloon& r) { return r.object.get() == b.object; });
        if (known) continue;
        RainBalloon seen;
        seen.object = b.object;
        seen.pop = player.Chance(player.settings().rainPopChance);
        seen.tapAt = player.sceneTime() + player.Range(kRainReactMin, kRainReactMax);
        rain_.push_back(seen);
    }
}

// The oldest balloon due that is not covered by another is tapped where it is now.
void TaskLevelPlayer::PopRain(AutoPlayer& player) {
    if (!player.readyToTap() || player.sceneTime() < nextRainTap_) return;
    const std::vector<ScreenReading::SeenBalloon> seen = ScreenReading::RainBalloons(player.world());
    for (RainBalloon& r : rain_) {
        if (!r.pop || player.sceneTime() < r.tapAt) continue;
        for (const ScreenReading::SeenBalloon& b : seen) {
            if (b.object != r.object.get()) continue;
            const auto aim = ScreenReading::ClearAim(*b.object, b.aim, kAimReach * b.object->transform().lossyScale().x);
            if (!aim) break;
            // Should it fall on untouched, it is tried again a moment later.
            if (player.TapWorld(*aim)) {
                r.tapAt = player.sceneTime() + kRainRetry;
                nextRainTap_ = player.sceneTime() + player.settings().rainTapGap;
            }
            return;
        }
    }
}

void RegisterTaskLevelPlayer() {
    for (const char* scene : {"LevelTaskAdd", "LevelTaskSub"})
        AutoPlayer::RegisterScene(scene, [] { return std::make_unique<TaskLevelPlayer>(); });
}

}  // namespace game
