// Plays a task level as a child would: waits a moment and presses Start, reads each sum from the
// task text and, after a moment's thought, taps the balloon that carries the result (with the
// auto player's chance of a right answer; otherwise a balloon with another number), tries again
// when the sum comes back after a wrong answer, and pops most of the rain balloons it sees.
#pragma once

#include "engine/core/object.h"
#include "game/autoplay/auto_player.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class TaskLevelPlayer final : public ScenePlayer {
public:
    // How long a child looks before pressing, in seconds.
    static constexpr float kStartDelayMin = 1.0f, kStartDelayMax = 1.8f;
    static constexpr float kThinkMin = 0.9f, kThinkMax = 2.2f;
    static constexpr float kRainReactMin = 0.3f, kRainReactMax = 0.8f;
    static constexpr float kRainRetry = 0.15f;
    // A sum still shown this long after a tap means the tap did not count: look again.
    static constexpr float kRetryAfter = 2.5f;
    // How far from a balloon's middle a finger may press when something covers the middle.
    static constexpr float kAimReach = 0.45f;

    void Step(AutoPlayer& player) override;
    // The level's own waits (a sum, a bird's flight, the rain) are long; its player retries
    // taps itself, so only a level that shows nothing new for this long counts as stuck.
    double patience() const override { return 30.0; }

private:
    struct RainBalloon {
        engine::Ref<engine::GameObject> object;
        double tapAt = 0;  // scene time of the next tap
        bool pop = false;  // false for one the child lets fall
    };

    void PressStart(AutoPlayer& player);
    void Answer(AutoPlayer& player);
    void PopRain(AutoPlayer& player);
    void NoticeRain(AutoPlayer& player);
    engine::GameObject* Choose(AutoPlayer& player, int result);

    double startAt_ = -1;
    bool startPressed_ = false;
    std::string shownTask_;
    double answerAt_ = 0;
    engine::Ref<engine::GameObject> chosen_;  // the balloon picked for the sum on the screen
    std::vector<RainBalloon> rain_;
    double nextRainTap_ = 0;
};

// Registers the player for the addition and the subtraction level.
void RegisterTaskLevelPlayer();

}  // namespace game
