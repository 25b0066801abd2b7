// What the built-in player can see on the screen: the task written at the top, the numbers on
// the answer balloons, the rain balloons and the labelled buttons, each only while it is shown
// inside the camera's view.
#pragma once

#include "engine/core/math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::ScreenReading {

// A sum as the task text shows it, "12+5=" or "17-5=".
struct ShownTask {
    int first = 0;
    char sign = '+';
    int second = 0;
    int result() const { return sign == '+' ? first + second : first - second; }
};
// Only a whole task reads as one: a text still being typed, an answer ("3+4=7") or a verdict
// does not.
std::optional<ShownTask> ParseTask(const std::string& text);

struct SeenBalloon {
    engine::GameObject* object = nullptr;
    int number = 0;
    engine::Vec3 aim;  // where a finger would press it
};

// The world rectangle the main camera shows (empty without a camera).
engine::Rect View();
bool Shows(const engine::Rect& view, engine::Vec3 point);

// The text of the task level's task label, or "" outside a task level.
std::string TaskText(engine::World& world);
// Answer balloons in view that show a number.
std::vector<SeenBalloon> AnswerBalloons(engine::World& world);
// Rain balloons in view.
std::vector<SeenBalloon> RainBalloons(engine::World& world);
// A point on `target` (near `aim`, within `reach` of it) where a press would reach `target`
// rather than whatever is drawn over it; nothing when it is covered all round.
std::optional<engine::Vec3> ClearAim(const engine::GameObject& target, engine::Vec3 aim, float reach);
// The first control that accepts a press, is drawn, and posts `message` when pressed.
engine::GameObject* ButtonPosting(engine::World& world, const std::string& message);
// What the interface says and where it says it, in one text: when it stays the same, nothing on
// the screen has changed for the player.
std::string VisibleLabels(engine::World& world);
// When something is drawn over `target` and takes the presses meant for it, the controls of that
// covering thing a press reaches now, except those that would leave the game; otherwise none.
std::vector<engine::GameObject*> ControlsCovering(engine::World& world, const engine::GameObject& target);

}  // namespace game::ScreenReading
