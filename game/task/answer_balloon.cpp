#include "game/task/answer_balloon.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/json_fields.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

#include <string>

namespace game::AnswerBalloon {

namespace {

// The balloon's components are reached by their type names, so that the level does not depend
// on the balloons' classes.
engine::Component* FindByType(engine::GameObject& object, const char* typeName) {
    if (engine::Component* c = object.GetComponent(typeName)) return c;
    for (engine::Transform* child : object.transform().children()) {
        if (engine::Component* c = FindByType(*child->gameObject(), typeName)) return c;
    }
    return nullptr;
}

void SetOn(engine::GameObject& balloon, const char* typeName, const char* field, const nlohmann::json& value) {
    engine::Component* c = FindByType(balloon, typeName);
    if (!c) return;
    std::string error;
    if (!engine::SetField(*c, field, value, &error))
        engine::Log::Warning(std::string(typeName) + "." + field + ": " + error);
}

}  // namespace

void WriteNumber(engine::GameObject& balloon, int32_t number) {
    if (auto* label = balloon.GetComponentInChildren<engine::TextMesh>()) label->text = std::to_string(number);
}

void SetColorName(engine::GameObject& balloon, GlobalEnums::enumColorNames color) {
    SetOn(balloon, "BaloonScript", "enumColorRightAnswer", static_cast<int32_t>(color));
}

void MarkRight(engine::GameObject& balloon) { SetOn(balloon, "BaloonScript", "rightAnswer", true); }

bool IsRight(engine::GameObject& balloon) {
    engine::Component* c = FindByType(balloon, "BaloonScript");
    if (!c) return false;
    const nlohmann::json fields = engine::DumpFields(*c);
    return fields.value("rightAnswer", false);
}

void StartDrifting(engine::GameObject& balloon) { SetOn(balloon, "LetterAIMovementScript", "Active", true); }

void Tint(engine::GameObject& balloon, engine::Color color) {
    if (auto* sprite = balloon.GetComponentInChildren<engine::SpriteRenderer>()) sprite->color = color;
}

void Explode(engine::GameObject& balloon) {
    engine::Component* c = FindByType(balloon, "BaloonScript");
    if (c) engine::CallOperation(*c, "DestroyBaloon", engine::Notification(nullptr, "DestroyBaloon"));
}

}  // namespace game::AnswerBalloon
