/*
 * Reads a payload back as its own type and writes it as JSON. kind() is the index of the
 * alternative held in data_, so the Kind list and the variant's type list must stay in the same
 * order; ToJson relies on this when it unwraps the accessor for that kind without a check.
 */
#include "engine/messages/value.h"

#include "engine/core/game_object.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<int32_t> Value::asInt() const {
    if (auto* v = std::get_if<int32_t>(&data_)) return *v;
    return std::nullopt;
}
std::optional<bool> Value::asBool() const {
    if (auto* v = std::get_if<bool>(&data_)) return *v;
    return std::nullopt;
}
// Nothing is converted between kinds: an int 3 read here gives no value, not 3.0.
std::optional<float> Value::asFloat() const {
    if (auto* v = std::get_if<float>(&data_)) return *v;
    return std::nullopt;
}
std::optional<Vec3> Value::asVec3() const {
    if (auto* v = std::get_if<Vec3>(&data_)) return *v;
    return std::nullopt;
}
// Points into this Value, so it holds only until the Value is changed or destroyed.
const std::string* Value::asText() const { return std::get_if<std::string>(&data_); }
GameObject* Value::asObject() const {
    if (auto* v = std::get_if<Ref<GameObject>>(&data_)) return v->get();
    return nullptr;
}

nlohmann::json Value::ToJson() const {
    switch (kind()) {
        case Kind::None: return nullptr;
        case Kind::Int: return {{"int", *asInt()}};
        case Kind::Bool: return {{"bool", *asBool()}};
        case Kind::Float: return {{"float", *asFloat()}};
        case Kind::Vec3: {
            const Vec3 v = *asVec3();
            return {{"vec", {v.x, v.y, v.z}}};
        }
        case Kind::Text: return {{"text", *asText()}};
        case Kind::Object: {
            GameObject* o = asObject();
            return {{"object", o ? o->path() : nullptr}};
        }
    }
    return nullptr;
}

std::string Value::ToString() const { return ToJson().dump(); }

// The same words as the keys ToJson writes, apart from none, which is null there.
const char* KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::None: return "none";
        case Value::Kind::Int: return "int";
        case Value::Kind::Bool: return "bool";
        case Value::Kind::Float: return "float";
        case Value::Kind::Vec3: return "vec";
        case Value::Kind::Text: return "text";
        case Value::Kind::Object: return "object";
    }
    return "none";
}

}  // namespace engine
