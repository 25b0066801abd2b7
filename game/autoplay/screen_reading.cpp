/*
 * Reads the running world as a player would perceive it and works out where a press would land.
 * One strict digit reader serves both the task parser and the balloon labels, and balloons are
 * kept only when their aim point lies in the main camera's rectangle. Whether something is covered
 * is settled by asking the input system's Pick what a press at a screen point would hit. Nothing
 * is remembered between calls, and the object pointers handed back are raw, so a caller keeping
 * one across frames needs a checked reference, as the players do with engine::Ref.
 */
#include "game/autoplay/screen_reading.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/automation/input_commands.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balloons/baloon_empty_script.h"
#include "game/balloons/baloon_script.h"
#include "game/task/task_manager_add_birds.h"
#include "game/ui/button_events.h"

#include <algorithm>
#include <cctype>

namespace game::ScreenReading {

namespace {

// Reads the digits at `at` (moving past them); false when there are none or too many.
bool ReadNumber(const std::string& text, size_t& at, int& out) {
    const size_t start = at;
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at] - '0');
        // The seventh digit ends the reading, so value never exceeds 9999999 and cannot overflow
        // an int. On this exit `at` has already moved and `out` is untouched.
        if (++at - start > 6) return false;
    }
    out = value;
    return at > start;
}

// The balloon's body, a little above the middle of its picture (the knot hangs below).
constexpr float kBodyAbovePivot = 0.1f;

// The offset is scaled with the balloon, so it stays on the body at different sizes: at a vertical
// scale of 2 the aim is 0.2 above the pivot.
engine::Vec3 AimAt(const engine::GameObject& balloon) {
    engine::Vec3 p = balloon.transform().position();
    p.y += kBodyAbovePivot * balloon.transform().lossyScale().y;
    return p;
}

// An object counts as within itself, and a null object is within nothing.
bool IsWithin(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

// Matches any part of the name in either case, so "QuitGame" counts. The cast to unsigned char is
// needed because tolower is undefined for negative values.
bool MentionsQuit(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("quit") != std::string::npos;
}

// A child playing on never chooses to close the game.
bool LeavesTheGame(const engine::GameObject& object, const engine::Button& button) {
    for (const engine::OperationBinding& binding : button.onClick.bindings) {
        if (MentionsQuit(binding.operation) || MentionsQuit(binding.argument)) return true;
    }
    // A button can also act through the messages its ButtonEvents post, so the click bindings
    // alone do not tell what it does.
    for (const ButtonEvents* events : object.GetComponents<ButtonEvents>()) {
        for (const std::string& name : events->EventNamesOnClick) {
            if (MentionsQuit(name)) return true;
        }
    }
    return false;
}

// Whether a press at the control's own place reaches it (nothing is drawn over it).
bool Reachable(engine::GameObject& object) {
    const auto point = engine::ScreenPointOf(object);
    // The hit may be a child, such as a label lying on the button, so descendants count as the
    // control itself.
    return point && IsWithin(engine::InstallInput().Pick(*point).object, object);
}

}  // namespace

std::optional<ShownTask> ParseTask(const std::string& text) {
    ShownTask task;
    size_t at = 0;
    if (!ReadNumber(text, at, task.first)) return std::nullopt;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    task.sign = text[at++];
    if (!ReadNumber(text, at, task.second)) return std::nullopt;
    // The equals sign must be the last character. "12+5=" arrives here with at = 4 and size 5 and
    // passes; "3+4=7" arrives with at = 3 and fails, as 4 is not 5. The size test comes first, so
    // "12+5" never reads past its end.
    if (at + 1 != text.size() || text[at] != '=') return std::nullopt;
    return task;
}

engine::Rect View() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->worldRect() : engine::Rect{};
}

bool Shows(const engine::Rect& view, engine::Vec3 point) { return view.Contains({point.x, point.y}); }

std::string TaskText(engine::World& world) {
    const TaskManagerAddBirds* level = world.FindObjectOfType<TaskManagerAddBirds>();
    if (!level || !level->text) return "";
    return level->text->text;
}

std::vector<SeenBalloon> AnswerBalloons(engine::World& world) {
    std::vector<SeenBalloon> seen;
    const engine::Rect view = View();
    for (BaloonScript* balloon : world.FindObjectsOfType<BaloonScript>()) {
        engine::GameObject& object = *balloon->gameObject();
        const engine::TextMesh* label = object.GetComponentInChildren<engine::TextMesh>();
        if (!label) continue;
        size_t at = 0;
        int number = 0;
        // The whole label has to be digits: "12" counts, while an empty label, "-3" or "12a" is
        // passed over.
        if (!ReadNumber(label->text, at, number) || at != label->text.size()) continue;
        const engine::Vec3 aim = AimAt(object);
        if (Shows(view, aim)) seen.push_back({&object, number, aim});
    }
    return seen;
}

std::vector<SeenBalloon> RainBalloons(engine::World& world) {
    std::vector<SeenBalloon> seen;
    const engine::Rect view = View();
    for (BaloonEmptyScript* balloon : world.FindObjectsOfType<BaloonEmptyScript>()) {
        engine::GameObject& object = *balloon->gameObject();
        const engine::Vec3 aim = AimAt(object);
        // The 0 only fills the number field; no label is read here.
        if (Shows(view, aim)) seen.push_back({&object, 0, aim});
    }
    return seen;
}

std::optional<engine::Vec3> ClearAim(const engine::GameObject& target, engine::Vec3 aim, float reach) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    // 0.7071 is about 1/√2, which keeps the diagonal points at distance `reach` like the straight
    // ones. The unshifted aim is tried first.
    const float d = reach * 0.7071f;
    const engine::Vec2 offsets[] = {{0, 0},     {0, reach}, {0, -reach}, {reach, 0}, {-reach, 0},
                                    {d, d},     {-d, d},    {d, -d},     {-d, -d}};
    for (const engine::Vec2 o : offsets) {
        const engine::Vec3 point{aim.x + o.x, aim.y + o.y, aim.z};
        const engine::Vec3 screen = camera->WorldToScreenPoint(point);
        // Only a hit on the target object itself counts here; unlike in Reachable, a hit on one of
        // its children does not.
        if (engine::InstallInput().Pick({screen.x, screen.y}).object == &target) return point;
    }
    return std::nullopt;
}

engine::GameObject* ButtonPosting(engine::World& world, const std::string& message) {
    for (engine::Button* button : world.FindObjectsOfType<engine::Button>()) {
        if (!button->IsInteractable()) continue;
        engine::GameObject& object = *button->gameObject();
        const ButtonEvents* events = object.GetComponent<ButtonEvents>();
        if (!events) continue;
        const std::vector<std::string>& names = events->EventNamesOnClick;
        if (std::find(names.begin(), names.end(), message) == names.end()) continue;
        const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
        if (rect && rect->ScreenRect().width * rect->ScreenRect().height <= 0) continue;  // shrunk away
        return &object;
    }
    return nullptr;
}

}  // namespace game::ScreenReading

namespace game::ScreenReading {

std::string VisibleLabels(engine::World& world) {
    std::vector<std::string> labels;
    for (engine::Text* text : world.FindObjectsOfType<engine::Text>()) {
        const engine::RectTransform* rect = text->gameObject()->GetComponent<engine::RectTransform>();
        const engine::Rect at = rect ? rect->ScreenRect() : engine::Rect{};
        // Positions are compared in cells of 8 screen units, so small shifts mostly go unnoticed:
        // x = 96 and x = 103 both give 12, while 104 gives 13.
        labels.push_back(text->text + "@" + std::to_string(static_cast<int>(at.x) / 8) + "," +
                         std::to_string(static_cast<int>(at.y) / 8));
    }
    // These labels carry no position, so a text mesh that merely drifts, like the number on a
    // moving balloon, does not count as a change.
    for (engine::TextMesh* mesh : world.FindObjectsOfType<engine::TextMesh>()) labels.push_back(mesh->text);
    // Sorting makes the result independent of the order in which the world lists its objects;
    // otherwise an unchanged screen could look changed.
    std::sort(labels.begin(), labels.end());
    std::string all;
    for (const std::string& label : labels) all += label + "\n";
    return all;
}

std::vector<engine::GameObject*> ControlsCovering(engine::World& world, const engine::GameObject& target) {
    const auto point = engine::ScreenPointOf(const_cast<engine::GameObject&>(target));
    if (!point) return {};
    engine::GameObject* hit = engine::InstallInput().Pick(*point).object;
    // A hit on the target, on something inside it or on one of its ancestors is not a cover.
    if (!hit || IsWithin(hit, target) || IsWithin(&target, *hit)) return {};
    // The smallest part of the covering thing that holds controls a press reaches, short of what
    // also holds the target.
    const std::vector<engine::Button*> buttons = world.FindObjectsOfType<engine::Button>();
    // Climbs from the object hit towards the root. If a bare backdrop is hit, its parent panel may
    // hold the buttons; the climb stops at the first ancestor shared with the target, so controls
    // beside the target are not mistaken for the cover's.
    for (engine::GameObject* part = hit; part && !IsWithin(&target, *part); part = part->parent()) {
        std::vector<engine::GameObject*> controls;
        for (engine::Button* button : buttons) {
            engine::GameObject& object = *button->gameObject();
            if (!button->IsInteractable() || !IsWithin(&object, *part) || LeavesTheGame(object, *button)) continue;
            if (Reachable(object)) controls.push_back(&object);
        }
        if (!controls.empty()) return controls;
    }
    return {};
}

}  // namespace game::ScreenReading
