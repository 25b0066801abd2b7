// Bound fields as JSON: the `query` answer dumps them, the `set` command writes one, and scene
// data loads them (through FieldReader, field_reader.h).
//
// Forms: ints, floats, bools and strings as JSON values; Vec2 [x, y]; Vec3 [x, y, z] (or [x, y]
// with z 0); Color [r, g, b, a] (or [r, g, b] with a 1); enums as ints; a reference as the path
// of its object ("Tree/Branch3", or {"ref": "Tree/Branch3"}) or null; an asset as its path (or
// null); a template as {"prefab": path}; lists as arrays; nested records as objects.
#pragma once

#include "engine/base/status.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class Component;

struct FieldError {
    std::string pointer;   // JSON pointer of the fault ("/objects/2/components/0/fields/speed")
    std::string expected;  // what would have been right ("a number", "a known field")
};

// Every bound field of the component, as a JSON object in the forms above.
nlohmann::json DumpFields(Component& component);

// Sets one bound field. A reference is looked up in the running world (World::Find). Fails, and
// leaves the component as it was, if the field is unknown or the value has the wrong kind.
Status SetField(Component& component, const std::string& field, const nlohmann::json& value);

// A float as the shortest decimal that reads back as the same float (0.1f as 0.1, not
// 0.100000001490116).
nlohmann::json FloatJson(float value);

// The JSON pointer segment for a key ("~" and "/" escaped).
std::string PointerEscape(const std::string& key);

}  // namespace engine
