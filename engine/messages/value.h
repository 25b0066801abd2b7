// The payload of a message or of an operation called by name: nothing, a 32-bit integer, a bool,
// a 32-bit float, a 3-component vector, a text or an object.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class GameObject;

class Value {
public:
    enum class Kind { None, Int, Bool, Float, Vec3, Text, Object };

    Value() = default;
    Value(int32_t v) : data_(v) {}        // NOLINT: payloads read naturally as their values
    Value(bool v) : data_(v) {}           // NOLINT
    Value(float v) : data_(v) {}          // NOLINT
    Value(Vec3 v) : data_(v) {}           // NOLINT
    Value(std::string v) : data_(std::move(v)) {}  // NOLINT
    Value(const char* v) : data_(std::string(v)) {}  // NOLINT
    Value(Ref<GameObject> v) : data_(v) {}  // NOLINT

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNone() const { return kind() == Kind::None; }
    bool is(Kind k) const { return kind() == k; }

    // Each accessor gives the value if the payload has that kind, and nothing otherwise.
    std::optional<int32_t> asInt() const;
    std::optional<bool> asBool() const;
    std::optional<float> asFloat() const;
    std::optional<Vec3> asVec3() const;
    const std::string* asText() const;
    GameObject* asObject() const;

    bool operator==(const Value& other) const { return data_ == other.data_; }

    // The trace form: null, {"int":N}, {"float":F}, {"bool":B}, {"text":S}, {"vec":[X,Y,Z]}.
    nlohmann::json ToJson() const;
    std::string ToString() const;

private:
    std::variant<std::monostate, int32_t, bool, float, Vec3, std::string, Ref<GameObject>> data_;
};

const char* KindName(Value::Kind kind);

}  // namespace engine
