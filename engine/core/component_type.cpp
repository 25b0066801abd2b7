/*
 * Converts message payloads to operation arguments and keeps the registry of component types by
 * name. An operation with a typed argument calls the matching ArgumentFrom; when that returns
 * false, the payload is reported and the operation does not run.
 */
#include "engine/core/component_type.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <map>

namespace engine {
namespace detail {

bool ArgumentFrom(const Value& v, int32_t& out) {
    if (auto i = v.asInt()) return out = *i, true;
    return false;
}
bool ArgumentFrom(const Value& v, float& out) {
    if (auto f = v.asFloat()) return out = *f, true;
    // A whole number also serves as a float, so 3 arrives as 3.0.
    if (auto i = v.asInt()) return out = static_cast<float>(*i), true;
    return false;
}
bool ArgumentFrom(const Value& v, bool& out) {
    if (auto b = v.asBool()) return out = *b, true;
    return false;
}
bool ArgumentFrom(const Value& v, std::string& out) {
    if (auto* s = v.asText()) return out = *s, true;
    return false;
}
bool ArgumentFrom(const Value& v, GameObject*& out) {
    if (v.is(Value::Kind::Object)) return out = v.asObject(), true;
    // An empty payload is valid here and means a null object.
    return v.isNone() ? (out = nullptr, true) : false;
}

void ReportBadArgument(const std::string& type, const std::string& op, const Value& v) {
    Log::Warning(type + "." + op + " was called with a " + KindName(v.kind()) + " argument it cannot take");
}

}  // namespace detail

namespace {
// Made on first use, so registration also works from static initializers in other files.
std::map<std::string, const ComponentType*>& Types() {
    static std::map<std::string, const ComponentType*> types;
    return types;
}
}  // namespace

// Keeps only the address, so the record must outlive its use here; a second type of the same name
// replaces the first.
void ComponentRegistry::Add(const ComponentType& type) { Types()[type.name] = &type; }

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

// The map's order makes the names come out sorted.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, type] : Types()) names.push_back(name);
    return names;
}

}  // namespace engine
