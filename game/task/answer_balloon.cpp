/*
 * Small stateless helpers that find the component they need on an answer balloon and change or
 * read it. A balloon without that component is left as it is, so callers need no check of their
 * own.
 */
#include "game/task/answer_balloon.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/balloons/baloon_script.h"
#include "game/input/letter_ai_movement_script.h"

namespace game::AnswerBalloon {

namespace {
BaloonScript* ScriptOf(engine::GameObject& balloon) {
    return balloon.GetComponentInChildren<BaloonScript>();
}
}  // namespace

void WriteNumber(engine::GameObject& balloon, int32_t number) {
    // PlayRecorder reads a label back as a plain whole number, so any sign or unit added here
    // would lose the wrong answers from the history.
    if (auto* label = balloon.GetComponentInChildren<engine::TextMesh>())
        label->text = std::to_string(number);
}

void SetColorName(engine::GameObject& balloon, GlobalEnums::enumColorNames color) {
    if (BaloonScript* script = ScriptOf(balloon)) script->enumColorRightAnswer = color;
}

void MarkRight(engine::GameObject& balloon) {
    if (BaloonScript* script = ScriptOf(balloon)) script->rightAnswer = true;
}

// A balloon without a BaloonScript counts as not right.
bool IsRight(engine::GameObject& balloon) {
    const BaloonScript* script = ScriptOf(balloon);
    return script && script->rightAnswer;
}

void StartDrifting(engine::GameObject& balloon) {
    // Unlike the other lookups, this one does not search the children.
    if (auto* mover = balloon.GetComponent<LetterAIMovementScript>()) mover->Active = true;
}

void Tint(engine::GameObject& balloon, engine::Color color) {
    if (auto* sprite = balloon.GetComponentInChildren<engine::SpriteRenderer>()) sprite->color = color;
}

void Explode(engine::GameObject& balloon) {
    if (BaloonScript* script = ScriptOf(balloon)) script->DestroyBaloon();
}

}  // namespace game::AnswerBalloon
