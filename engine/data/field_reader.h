// Loads bound fields from JSON through a component's Fields(). A value of the wrong kind is not
// written; every fault is collected with its JSON pointer. References go through a resolver
// because scene data resolves them against objects of its own. A check pass runs on a scratch
// component: it writes plain values there but loads no asset and sets no reference.
#pragma once

#include "engine/core/field_visitor.h"
#include "engine/data/json_fields.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;

// Turns a reference path from data into an object.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Returns true with `out` set (possibly to nullptr for a reference that is allowed to be
    // missing), or false with `expected` saying what the path should have named.
    virtual bool Resolve(const std::string& path, const std::string& pointer, GameObject*& out,
                         std::string& expected) = 0;
};

struct FieldReadOptions {
    bool checkOnly = false;       // the target is a scratch copy: no asset loads, no reference set
    RefResolver* refs = nullptr;  // nullptr: references are checked for form but left alone
};

class FieldReader final : public FieldVisitor {
public:
    // `fields` is the JSON object of one component (or record); `pointer` is where it sits.
    FieldReader(const nlohmann::json& fields, std::string pointer, FieldReadOptions options,
                std::vector<FieldError>& errors);

    // Visits the component's fields, then reports every key that no field took.
    void Read(Component& component);

    void Field(const char* name, int32_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, bool& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, RefField& v) override;
    void Field(const char* name, AssetField& v) override;
    void Field(const char* name, ListField& v) override;
    void Field(const char* name, StructField& v) override;
    void Refuse(const char* name, const std::string& why) override;

private:
    struct Scope {
        const nlohmann::json* node;
        std::string pointer;
        bool element;  // a list element: the one value, whatever the name
        std::vector<const char*> seen;  // names of the fields visited (literals of Fields())
    };
    // The JSON value for a field name, or nullptr if the data leaves it out.
    const nlohmann::json* Lookup(const char* name);
    std::string PointerOf(const char* name) const;
    static bool Seen(const Scope& scope, const std::string& key);
    static bool AllKeysSeen(const Scope& scope);
    void Fail(const std::string& pointer, const std::string& expected);
    void ReportUnknownKeys(const Scope& scope);

    std::vector<Scope> scopes_;
    FieldReadOptions options_;
    std::vector<FieldError>& errors_;
};

// Reads a number that fits a float; false for anything else.
bool ReadFloat(const nlohmann::json& value, float& out);
// Reads a number array of `min`..`max` entries; false if the value has another form.
bool ReadNumbers(const nlohmann::json& value, size_t min, size_t max, float* out);

}  // namespace engine
